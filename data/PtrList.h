#pragma once
// The program's one container: a singly linked list of untyped pointers with access by index.
// The list owns its nodes, never its items: whoever stores an item deletes it.

#include "platform/types.h"

class PtrList {
public:
    struct Node {
        Node* next;
        void* item;
    };

    PtrList() = default;
    PtrList(const PtrList&) = delete;
    PtrList& operator=(const PtrList&) = delete;
    virtual ~PtrList();

    // Puts item before the node now at index; fails unless 0 <= index < count,
    // so it can neither add to an empty list nor behind the last node.
    BOOL insertAt(void* item, int32_t index);
    BOOL removeAt(int32_t index);
    BOOL append(void* item);
    Node* nodeAt(int32_t index) const;
    void* itemAt(int32_t index) const;

    int32_t count() const { return count_; }
    Node* head() const { return head_; }

private:
    Node* head_ = nullptr;
    int32_t count_ = 0;
};
