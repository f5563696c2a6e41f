// Menu objects: the menu bar's menu as the resource gives it, item states by command and by
// position, menus built by hand, and templates that cannot be read.

#include "menu/Menu.h"
#include "menu/MenuTemplate.h"
#include "platform/menus.h"
#include "platform/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The menu bar's resource id, the same one the menu fixture uses.
constexpr UINT kMenuId = 14000;
// GetMenuItemID gives 0 for a separator and 0xFFFFFFFF for an entry that opens a sub-menu.
constexpr UINT kSeparator = 0;
constexpr UINT kSubMenu = 0xFFFFFFFFu;
// The answer of EnableMenuItem and CheckMenuItem when the item or the menu is not found.
constexpr DWORD kNoItem = 0xFFFFFFFFu;

class MenuObject : public ::testing::Test {
protected:
    // Each test loads a fresh copy of the menu resource, which is destroyed afterwards; a test
    // that destroys it itself sets root to null.
    MenuObject() : root(LoadMenuW(nullptr, MAKEINTRESOURCEW(kMenuId))) {}
    ~MenuObject() override { DestroyMenu(root); }

    static std::vector<UINT> idsOf(HMENU menu) {
        std::vector<UINT> ids;
        for (int i = 0; i < GetMenuItemCount(menu); ++i)
            ids.push_back(GetMenuItemID(menu, i));
        return ids;
    }
    static std::u16string textOf(HMENU menu, UINT position) {
        platform::MenuItem* item = platform::findMenuItem(menu, position, MF_BYPOSITION);
        // The text keeps its '&'; "(none)" stands for a missing position, so a failed check still
        // reads plainly.
        return item ? item->text : u"(none)";
    }

    HMENU root;
};

TEST_F(MenuObject, TheMenuBarMenuHoldsItsThreePopUpsInOrder) {
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(GetMenuItemCount(root), 3);
    EXPECT_EQ(textOf(root, 0), u"&Game");
    EXPECT_EQ(textOf(root, 1), u"View");
    EXPECT_EQ(textOf(root, 2), u"&Help");
    EXPECT_EQ(idsOf(GetSubMenu(root, 0)),
              (std::vector<UINT>{1201, kSeparator, 1206, 1226, kSeparator, 61833}));
    EXPECT_EQ(idsOf(GetSubMenu(root, 1)), (std::vector<UINT>{61834, 1202, kSeparator, kSubMenu}));
    EXPECT_EQ(idsOf(GetSubMenu(root, 2)), (std::vector<UINT>{61837, 61840, kSeparator, 1208}));
    // A separator's state is MF_SEPARATOR alone.
    EXPECT_EQ(GetMenuState(GetSubMenu(root, 0), 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(textOf(GetSubMenu(root, 0), 5), u"E&xit Game");
    EXPECT_EQ(textOf(GetSubMenu(root, 1), 3), u"Other &Games");
    // Position 3 lies past the bar's three pop-ups.
    EXPECT_EQ(GetSubMenu(root, 3), nullptr);
}

TEST_F(MenuObject, OtherGamesListsTheTitlesOfTheirStrings) {
    HMENU games = GetSubMenu(GetSubMenu(root, 1), 3);
    // The ids are not in ascending order; each entry's text must equal the string resource with
    // the same id.
    const std::vector<UINT> ids{62003, 62002, 62001, 62004, 62005, 62007};
    ASSERT_EQ(idsOf(games), ids);
    for (UINT i = 0; i < ids.size(); ++i) {
        WCHAR title[64];
        ASSERT_GT(LoadStringW(nullptr, ids[i], title, 64), 0) << ids[i];
        EXPECT_EQ(textOf(games, i), std::u16string(title)) << ids[i];
    }
}

TEST_F(MenuObject, StatesChangeByCommandThroughSubMenusAndAnswerWhatTheyWere) {
    HMENU game = GetSubMenu(root, 0);
    HMENU games = GetSubMenu(GetSubMenu(root, 1), 3);
    struct Change {
        HMENU menu;
        bool check; // CheckMenuItem, else EnableMenuItem
        UINT item;
        UINT flags;
        DWORD previous;
    };
    // Each change answers the state before it: a second greying answers MF_GRAYED, and a check
    // answers only the check flag. A search by command goes down into sub-menus, so 62002 is found
    // from root, while 1208 sits under Help and not under Game, so it answers kNoItem. Position 6
    // lies past Game's six items.
    const Change changes[] = {
        {game, false, 1206, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED},
        {game, false, 1206, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED},
        {game, true, 1206, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED},
        {game, false, 1206, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
        {root, false, 62002, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED}, // two levels down
        {game, false, 1208, MF_BYCOMMAND | MF_GRAYED, kNoItem},     // held by another pop-up
        {game, false, 2, MF_BYPOSITION | MF_GRAYED, MF_ENABLED},    // "&Pause" again
        {game, false, 1, MF_BYPOSITION | MF_GRAYED, kNoItem},       // a separator
        {game, false, 6, MF_BYPOSITION | MF_GRAYED, kNoItem},
    };
    for (const Change& c : changes) {
        DWORD answer =
            c.check ? CheckMenuItem(c.menu, c.item, c.flags) : EnableMenuItem(c.menu, c.item, c.flags);
        EXPECT_EQ(answer, c.previous) << c.item << " flags " << c.flags;
    }
    // Each state stays as last set.
    EXPECT_EQ(GetMenuState(game, 1206, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
    EXPECT_EQ(GetMenuState(games, 62002, MF_BYCOMMAND), MF_GRAYED);
    // Greying 1208 through Game missed it, so it stays enabled in Help.
    EXPECT_EQ(GetMenuState(GetSubMenu(root, 2), 1208, MF_BYCOMMAND), MF_ENABLED);
}

TEST_F(MenuObject, ADestroyedMenuTakesItsSubMenusWithItAndLaterCallsFailQuietly) {
    HMENU view = GetSubMenu(root, 1);
    HMENU games = GetSubMenu(view, 3);
    // Destroying root frees the View pop-up and its sub-menu with it.
    ASSERT_TRUE(DestroyMenu(root));
    for (HMENU gone : {root, view, games}) {
        EXPECT_EQ(GetMenuItemCount(gone), -1);
        EXPECT_EQ(EnableMenuItem(gone, 62002, MF_GRAYED), kNoItem);
        EXPECT_EQ(CheckMenuItem(gone, 0, MF_BYPOSITION | MF_CHECKED), kNoItem);
        EXPECT_FALSE(DestroyMenu(gone));
    }
    // The menu is already destroyed, so the fixture's destructor must not destroy it again.
    root = nullptr;
}

TEST(MenuBuilding, AppendedItemsAndSubMenusAreFoundLikeLoadedOnes) {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING, 7, u"&Seven"));
    ASSERT_TRUE(AppendMenuW(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING | MF_GRAYED | MF_CHECKED, 8, u"Eight"));
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"&File"));
    // A menu cannot be appended as a pop-up of itself.
    EXPECT_FALSE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(bar), u"Itself"));
    EXPECT_FALSE(AppendMenuW(nullptr, MF_STRING, 1, u"Nowhere"));
    EXPECT_EQ(GetSubMenu(bar, 0), popup);
    EXPECT_EQ(GetMenuItemCount(popup), 3);
    // A search by command from the bar reaches item 8 inside its pop-up, with both flags kept.
    EXPECT_EQ(GetMenuState(bar, 8, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(bar, 7, MF_GRAYED), MF_ENABLED);
    ASSERT_TRUE(DestroyMenu(bar));
    // The bar took its appended pop-up down with it.
    EXPECT_EQ(GetMenuItemCount(popup), -1);
}

TEST(MenuTemplateReading, CutOrMalformedTemplatesGiveNoMenu) {
    // Writes a 16-bit value low byte first.
    auto word = [](uint16_t v) {
        return std::vector<uint8_t>{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    };
    auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> out;
        for (const auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // A version word of 0, then a header-size word of 0.
    const std::vector<uint8_t> header = join({word(0), word(0)});
    // Pop-up "A" is flagged as the last top-level item and holds one final entry with id 5 and
    // text "B"; a pop-up carries no id word, while a normal item does.
    const std::vector<uint8_t> good = join(
        {header, word(MF_POPUP | MF_END), word('A'), word(0), word(MF_END), word(5), word('B'), word(0)});
    HMENU menu = platform::menuFromTemplate(good.data(), good.size());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), 5u);
    DestroyMenu(menu);

    // The empty input and the bare header hold no item, so both must fail as well.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        header,
        join({word(1), word(0), word(MF_END), word(5), word(0)}),    // unknown version
        join({header, word(MF_END), word(5), word('B')}),            // text not terminated
        join({header, word(MF_POPUP | MF_END), word('A'), word(0)}), // pop-up without items
        join({header, word(0), word(5), word('B'), word(0)}),        // no end mark
        std::vector<uint8_t>(good.begin(), good.end() - 1),          // one byte short
    };
    for (size_t i = 0; i < bad.size(); ++i)
        EXPECT_EQ(platform::menuFromTemplate(bad[i].data(), bad[i].size()), nullptr) << "case " << i;
    // A null pointer fails whatever length is claimed.
    EXPECT_EQ(platform::menuFromTemplate(nullptr, 4), nullptr);
    // Resource id 1 names no menu.
    EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
}

} // namespace
