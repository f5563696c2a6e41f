/*
 * Keeps a singly linked list from head_, with count_ equal to the number of nodes. Every index
 * operation walks from the head, so reaching index i takes i steps, and append walks to the tail
 * each time. Removing frees only the node, never the item it points to.
 */
#include "data/PtrList.h"

PtrList::~PtrList() {
    while (count_ > 0)
        removeAt(0);
}

BOOL PtrList::insertAt(void* item, int32_t index) {
    if (index < 0 || index >= count_)
        return FALSE;
    Node* node = new Node{nullptr, item};
    if (index == 0) {
        node->next = head_;
        head_ = node;
    } else {
        // index is at least 1 and below count here, so the node before it exists.
        Node* before = nodeAt(index - 1);
        node->next = before->next;
        before->next = node;
    }
    ++count_;
    return TRUE;
}

BOOL PtrList::removeAt(int32_t index) {
    if (index < 0 || index >= count_)
        return FALSE;
    Node* node;
    if (index == 0) {
        node = head_;
        head_ = node->next;
    } else {
        Node* before = nodeAt(index - 1);
        node = before->next;
        before->next = node->next;
    }
    delete node;
    --count_;
    return TRUE;
}

BOOL PtrList::append(void* item) {
    Node* node = new Node{nullptr, item};
    if (!head_) {
        head_ = node;
    } else {
        Node* last = head_;
        while (last->next)
            last = last->next;
        last->next = node;
    }
    ++count_;
    return TRUE;
}

PtrList::Node* PtrList::nodeAt(int32_t index) const {
    if (index < 0 || index >= count_)
        return nullptr;
    Node* node = head_;
    for (int32_t i = 0; i < index; ++i)
        node = node->next;
    return node;
}

void* PtrList::itemAt(int32_t index) const {
    Node* node = nodeAt(index);
    return node ? node->item : nullptr;
}
