// The game's dialog templates as compiled into the program, and reading damaged templates.

#include "dialogs/DialogTemplate.h"
#include "DialogTestSupport.h"
#include "ResourceStore.h"

namespace {

// Finds the game's dialog resource and bounds the read by the size its resource entry records;
// with no entry there is no size to trust, so the result is empty and nothing is read.
std::optional<platform::DialogTemplate> readGameTemplate(int id) {
    auto data = reinterpret_cast<const uint8_t*>(gameTemplate(id));
    const platform::ResourceEntry* entry = platform::resourceEntryAt(data);
    return entry ? platform::readDialogTemplate(data, entry->size) : std::nullopt;
}

TEST(DialogTemplates, TheGameTemplatesCarryTheirStylesSizesAndControls) {
    struct Case {
        int id;
        DWORD style;
        RECT rect;
        size_t controls;
        std::u16string caption;
    };
    // Each rect's right is left plus width and its bottom is the height: the name dialog spans 28
    // to 28 + 106 = 134. The top is not checked. The tips dialog's caption reads "Name" as the
    // resource has it.
    const Case cases[] = {
        {kNameDialog, 0x80C800C0, {28, 15, 28 + 106, 15 + 50}, 3, u"Name"},
        {kChampionsDialog, 0x80C800C0, {8, 0, 8 + 140, 138}, 32, u"Champions"},
        {kOptionsDialog, 0x80C808C0, {3, 0, 3 + 150, 137}, 12, u"Options"},
        {kEngineeringDialog, 0x80C808C0, {3, 0, 3 + 150, 130}, 9, u"Engineering Menu"},
        {kTipsDialog, 0x80C808C0, {0, 0, 150, 130}, 5, u"Name"},
    };
    for (const Case& c : cases) {
        std::optional<platform::DialogTemplate> dialog = readGameTemplate(c.id);
        ASSERT_TRUE(dialog) << c.id;
        EXPECT_EQ(dialog->style, c.style) << c.id;
        // Every game template, whatever its style, carries the same extended style.
        EXPECT_EQ(dialog->exStyle, static_cast<DWORD>(WS_EX_CAPTIONOKBTN)) << c.id;
        EXPECT_EQ(dialog->rect.left, c.rect.left) << c.id;
        EXPECT_EQ(dialog->rect.right, c.rect.right) << c.id;
        EXPECT_EQ(dialog->rect.bottom, c.rect.bottom) << c.id;
        EXPECT_EQ(dialog->controls.size(), c.controls) << c.id;
        EXPECT_EQ(dialog->caption, c.caption) << c.id;
        EXPECT_EQ(dialog->points, 8) << c.id;
        EXPECT_EQ(dialog->face, u"MS Sans Serif") << c.id;
        // The top four style bits must be 0x5, WS_CHILD with WS_VISIBLE, on every control of every
        // template.
        for (const platform::ControlTemplate& control : dialog->controls)
            EXPECT_EQ(control.style & 0xF0000000u, 0x50000000u) << c.id << " control " << control.id;
    }
    // Id 62102 sits among the game's dialog ids but has no dialog resource, so looking it up must
    // fail rather than land on a neighbour.
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(62102), RT_DIALOG), nullptr);
}

TEST(DialogTemplates, TheOptionsControlsAreInTheirOrderWithTheirStyles) {
    std::optional<platform::DialogTemplate> options = readGameTemplate(kOptionsDialog);
    ASSERT_TRUE(options);
    struct Expected {
        WORD id;
        const char16_t* className;
        DWORD style;
        const char16_t* text;
    };
    // Order matters because controls are compared by index. 65535 is the id shared by controls
    // nobody addresses. "#450" is an ordinal text, read as in the last test. Bit 0x00020000,
    // WS_GROUP, opens the speed radio group at "Crawl". Bit 0x00010000, WS_TABSTOP, marks the tab
    // stops.
    const Expected expected[] = {
        {1, u"BUTTON", 0x50010001, u"OK"},
        {2, u"BUTTON", 0x50010000, u"Cancel"},
        {9, u"BUTTON", 0x50010000, u"Help"},
        {65535, u"STATIC", 0x5000000E, u"#450"},
        {1114, u"BUTTON", 0x50020009, u"Crawl"},
        {1115, u"BUTTON", 0x50000009, u"Walk"},
        {1116, u"BUTTON", 0x50000009, u"Run"},
        {1122, u"BUTTON", 0x50000009, u"Run Forrest, Run!"},
        {1104, u"BUTTON", 0x50010003, u"Sound Effects"},
        {1118, u"BUTTON", 0x50010003, u"Sound at Each Dot"},
        {65535, u"BUTTON", 0x50000007, u"Speed"},
        {65535, u"BUTTON", 0x50000007, u"Sound"},
    };
    ASSERT_EQ(options->controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const platform::ControlTemplate& control = options->controls[i];
        EXPECT_EQ(control.id, expected[i].id) << i;
        EXPECT_EQ(control.className, expected[i].className) << i;
        EXPECT_EQ(control.style, expected[i].style) << i;
        EXPECT_EQ(control.text, expected[i].text) << i;
    }
}

TEST(DialogTemplates, DamagedTemplatesAreRefused) {
    TemplateWriter writer(WS_POPUP | WS_CAPTION, u"Short", 100, 50);
    writer.control(u"BUTTON", 1, BS_PUSHBUTTON, RECT{0, 0, 20, 10}, u"OK");
    const std::vector<uint8_t>& whole = writer.bytes();
    ASSERT_TRUE(platform::readDialogTemplate(whole.data(), whole.size()));
    // A cut at zero, inside the header, inside the caption, or one byte short of the end must each
    // be refused rather than read past the given size.
    for (size_t cut : {size_t(0), size_t(10), size_t(20), whole.size() - 1})
        EXPECT_FALSE(platform::readDialogTemplate(whole.data(), cut)) << "cut at " << cut;

    std::vector<uint8_t> withMenu = whole;
    // The word straight after the header names the menu. A value other than 0 or 0xFFFF means a
    // menu named by text, which the reader refuses.
    withMenu[sizeof(DLGTEMPLATE)] = 0x01; // a menu named by text
    EXPECT_FALSE(platform::readDialogTemplate(withMenu.data(), withMenu.size()));
    // Null data is refused even with a nonzero size.
    EXPECT_FALSE(platform::readDialogTemplate(nullptr, 100));
}

TEST(DialogTemplates, AnOrdinalControlTextReadsAsAResourceNumber) {
    std::vector<uint8_t> bytes;
    auto put = [&](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    auto word = [&](WORD w) { put(&w, 2); };
    // Style, extended style, one control, then x, y, cx and cy. Without DS_SETFONT no point size
    // or face follows the caption.
    DLGTEMPLATE head{WS_POPUP, 0, 1, 0, 0, 50, 50};
    put(&head, sizeof head);
    word(0), word(0), word(0); // no menu, no class, empty caption
    // Each control template starts on a four-byte boundary.
    while (bytes.size() % 4)
        bytes.push_back(0);
    // Style, extended style, x, y, cx, cy, then control id 7.
    DLGITEMTEMPLATE item{WS_CHILD | SS_BITMAP, 0, 0, 0, 10, 10, 7};
    put(&item, sizeof item);
    // 0xFFFF, 0x0082 is the ordinal class for STATIC. 0xFFFF, 13022 is an ordinal text. The last
    // word is zero bytes of creation data.
    word(0xFFFF), word(0x0082), word(0xFFFF), word(13022), word(0);
    std::optional<platform::DialogTemplate> dialog = platform::readDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->controls.size(), 1u);
    EXPECT_EQ(dialog->controls[0].className, u"STATIC");
    // An ordinal text becomes "#" followed by the number in decimal.
    EXPECT_EQ(dialog->controls[0].text, u"#13022");
}

} // namespace
