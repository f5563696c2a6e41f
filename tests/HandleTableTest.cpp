/*
 * Checks HandleTable's handles. Each added value gets a handle of at least 0x10000 whose low 16
 * bits are zero. A reused slot gives a different handle, and the stale one finds and removes
 * nothing. A handle from a table of another kind, 0, 1, or a handle with other bits changed finds
 * nothing.
 */
#include "HandleTable.h"

#include <gtest/gtest.h>

using platform::HandleKind;
using platform::HandleTable;

TEST(HandleTable, HandlesAreNeverSmallAndHaveAZeroLowWord) {
    HandleTable<int> table(HandleKind::Window);
    for (int i = 0; i < 100; ++i) {
        uintptr_t h = table.add(std::make_unique<int>(i));
        EXPECT_GE(h, 0x10000u);
        EXPECT_EQ(h & 0xFFFF, 0u);
    }
}

TEST(HandleTable, AStaleHandleFindsNothingAfterItsSlotIsReused) {
    HandleTable<int> table(HandleKind::Dc);
    uintptr_t first = table.add(std::make_unique<int>(1));
    table.remove(first);
    uintptr_t second = table.add(std::make_unique<int>(2));
    EXPECT_NE(first, second);
    EXPECT_EQ(table.get(first), nullptr);
    ASSERT_NE(table.get(second), nullptr);
    EXPECT_EQ(*table.get(second), 2);
    EXPECT_EQ(table.remove(first), nullptr);
    EXPECT_EQ(table.liveCount(), 1u);
}

TEST(HandleTable, AHandleOfAnotherKindOrAnArbitraryValueFindsNothing) {
    HandleTable<int> windows(HandleKind::Window);
    HandleTable<int> dcs(HandleKind::Dc);
    uintptr_t window = windows.add(std::make_unique<int>(7));
    EXPECT_EQ(dcs.get(window), nullptr);
    EXPECT_EQ(windows.get(uintptr_t(0)), nullptr);
    EXPECT_EQ(windows.get(uintptr_t(1)), nullptr);
    EXPECT_EQ(windows.get(window + 1), nullptr);
    // Adding 0x10000 changes only bits above the low word, yet the changed handle must still find
    // nothing.
    EXPECT_EQ(windows.get(window + 0x10000), nullptr);
}
