/*
 * Checks PtrList's index rules and ownership. insertAt puts an item in front of an existing index
 * and fails on an empty list or at count. removeAt and itemAt refuse indices outside 0 to count-1.
 * Deleting a list leaves the items it points to alive.
 */
#include "data/PtrList.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Their addresses serve as items; the list keeps only the pointers.
int a = 1, b = 2, c = 3;

void fill(PtrList& list, std::initializer_list<int*> items) {
    for (int* item : items)
        list.append(item);
}

} // namespace

TEST(PtrList, InsertingIntoAnEmptyListFailsButAppendingMakesTheHead) {
    PtrList list;
    EXPECT_FALSE(list.insertAt(&a, 0));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_TRUE(list.append(&a));
    EXPECT_EQ(list.itemAt(0), &a);
    EXPECT_EQ(list.count(), 1);
}

TEST(PtrList, InsertAtCountFailsAndAtTheLastIndexGoesInFrontOfTheLast) {
    PtrList list;
    fill(list, {&a, &b});
    EXPECT_FALSE(list.insertAt(&c, 2));
    EXPECT_EQ(list.count(), 2);
    // Inserting at 1 in [a, b] puts c in front of b, giving [a, c, b].
    EXPECT_TRUE(list.insertAt(&c, 1));
    EXPECT_EQ(list.itemAt(0), &a);
    EXPECT_EQ(list.itemAt(1), &c);
    EXPECT_EQ(list.itemAt(2), &b);
    EXPECT_TRUE(list.insertAt(&b, 0));
    EXPECT_EQ(list.itemAt(0), &b);
    EXPECT_EQ(list.count(), 4);
}

TEST(PtrList, RemovingKeepsTheChainAndRejectsIndicesOutside) {
    PtrList list;
    fill(list, {&a, &b, &c});
    EXPECT_FALSE(list.removeAt(3));
    // A negative index is refused just like count.
    EXPECT_FALSE(list.removeAt(-1));
    EXPECT_TRUE(list.removeAt(1));
    EXPECT_EQ(list.itemAt(0), &a);
    EXPECT_EQ(list.itemAt(1), &c);
    EXPECT_TRUE(list.removeAt(0));
    // The second removal at 0 takes what was index 1, emptying the list.
    EXPECT_TRUE(list.removeAt(0));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.head(), nullptr);
}

TEST(PtrList, IndicesOutsideTheListGiveNull) {
    PtrList list;
    fill(list, {&a, &b});
    EXPECT_EQ(list.itemAt(-1), nullptr);
    EXPECT_EQ(list.itemAt(2), nullptr);
    EXPECT_EQ(list.nodeAt(2), nullptr);
}

TEST(PtrList, DestroyingTheListLeavesItsItemsAlive) {
    auto items = std::make_unique<int[]>(3);
    {
        auto* list = new PtrList;
        for (int i = 0; i < 3; ++i)
            list->append(&items[i]);
        delete list;
    }
    items[0] = items[1] = items[2] = 9; // would be a use after free under ASan had the list freed them
    EXPECT_EQ(items[2], 9);
}
