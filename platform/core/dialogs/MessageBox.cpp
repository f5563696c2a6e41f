// MessageBoxW: a small dialog made in pixels around its text, with an icon and a row of buttons.

#include "ModalLoop.h"
#include "controls/ControlLook.h"
#include "window/WindowManager.h"

#include <algorithm>
#include <vector>

namespace {

using namespace platform;

// Sizes in pixels, since the box is laid out with inPixels set.
constexpr int kMargin = 8;
constexpr int kIconSize = 22;
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 20;
constexpr int kButtonGap = 8;
constexpr int kMinTextWidth = 100;
constexpr int kScreenMargin = 8; // kept free either side of the box
// Ids for the text and icon statics, kept apart from the button ids.
constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 0xFFFE;
constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;

struct ButtonSet {
    UINT type;
    std::vector<std::pair<int, const char16_t*>> buttons; // the first is the default
};

// Only these three button kinds exist; any other MB_TYPEMASK value makes MessageBoxW fail.
const std::vector<ButtonSet>& buttonSets() {
    static const std::vector<ButtonSet> sets = {
        {MB_OK, {{IDOK, u"OK"}}},
        {MB_OKCANCEL, {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}}},
        {MB_YESNO, {{IDYES, u"Yes"}, {IDNO, u"No"}}},
    };
    return sets;
}

struct IconLook {
    UINT icon;
    COLORREF colour;
    const char16_t* sign;
};
constexpr IconLook kIcons[] = {{MB_ICONHAND, RGB(0xC0, 0x20, 0x20), u"\u00D7"},
                               {MB_ICONQUESTION, RGB(0x1C, 0x3C, 0x8C), u"?"},
                               {MB_ICONEXCLAMATION, RGB(0xE0, 0xA0, 0x00), u"!"},
                               {MB_ICONINFORMATION, RGB(0x1C, 0x3C, 0x8C), u"i"}};

const IconLook* iconFor(UINT type) {
    for (const IconLook& look : kIcons)
        if (look.icon == (type & MB_ICONMASK))
            return &look;
    return nullptr;
}

// A round sign in the icon's colour with its mark in white; the caller deletes the bitmap.
HBITMAP makeIcon(const IconLook& look) {
    constexpr int kSignPoints = 11;
    constexpr UINT kColourBits = 32;
    HBITMAP picture = CreateBitmap(kIconSize, kIconSize, 1, kColourBits, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldPicture = SelectObject(dc, picture);
    RECT whole{0, 0, kIconSize, kIconSize};
    // The square is first filled with the dialog face, so the corners outside the disc match the
    // box around it.
    fillSolid(dc, whole, kFaceColour);
    fillDisc(dc, 0, 0, kIconSize, look.colour);
    LOGFONTW bold{};
    // A negative height asks for a character height; -11 * 3 / 2 truncates to -16.
    bold.lfHeight = -kSignPoints * 3 / 2;
    bold.lfWeight = FW_BOLD;
    HFONT signFont = CreateFontIndirectW(&bold);
    HGDIOBJ oldFont = prepareText(dc, signFont, kFaceColour);
    DrawTextW(dc, look.sign, -1, &whole, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The font and the bitmap are selected out before being deleted or handed back, so neither is
    // deleted while still selected in the DC.
    SelectObject(dc, oldFont);
    DeleteObject(signFont);
    SelectObject(dc, oldPicture);
    DeleteDC(dc);
    return picture;
}

SIZE measureText(HFONT font, const std::u16string& text, int maxWidth) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    RECT area{0, 0, maxWidth, 0};
    // With DT_CALCRECT nothing is drawn: DrawTextW wraps at maxWidth and sets the rectangle to the
    // space the text needs.
    DrawTextW(dc, text.c_str(), -1, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    DeleteDC(dc);
    return SIZE{area.right - area.left, area.bottom - area.top};
}

ControlTemplate control(const char16_t* className, DWORD style, RECT rect, WORD id, std::u16string text) {
    ControlTemplate c;
    c.className = className;
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.rect = rect;
    c.id = id;
    c.text = std::move(text);
    return c;
}

DialogTemplate layOut(const ButtonSet& set, const IconLook* icon, const std::u16string& text,
                      const std::u16string& caption) {
    DialogTemplate box;
    box.style = kBoxStyle;
    box.caption = caption;
    box.inPixels = true;
    HFONT font = defaultDialogFont();
    Insets insets = nonClientInsets(kBoxStyle);
    int iconSpace = icon ? kIconSize + kMargin : 0;
    // Keeps kScreenMargin free on each side of the frame; on a screen too narrow for that, the
    // text still gets kMinTextWidth.
    int widest = driver().screenSize().cx - 2 * kScreenMargin - insets.left - insets.right;
    int maxText = std::max(kMinTextWidth, widest - 2 * kMargin - iconSpace);
    SIZE textSize = text.empty() ? SIZE{0, 0} : measureText(font, text, maxText);
    // Example: two buttons take 2 * (56 + 8) - 8 = 120 pixels.
    int buttonsWidth = static_cast<int>(set.buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    // Worked example with an icon, two buttons and text measured at 150 by 30: width is max(30 +
    // 150, 120) + 16 = 196, bodyHeight is max(30, 22) = 30, buttonsTop is 8 + 30 + 8 = 46, and the
    // box is 46 + 20 + 8 = 74 high.
    int width = std::max<int>(iconSpace + textSize.cx, buttonsWidth) + 2 * kMargin;
    int bodyHeight = std::max<int>(textSize.cy, icon ? kIconSize : 0);
    // With neither text nor icon the body takes no space and no second margin, so the buttons sit
    // 8 pixels from the top.
    int buttonsTop = kMargin + bodyHeight + (bodyHeight ? kMargin : 0);
    box.rect = RECT{0, 0, width, buttonsTop + kButtonHeight + kMargin};

    if (icon)
        box.controls.push_back(control(u"STATIC", SS_BITMAP,
                                       RECT{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize},
                                       kIconId, u""));
    // Text shorter than the icon is centred against it; taller text starts at the margin.
    int textTop = kMargin + std::max<int>(0, (bodyHeight - textSize.cy) / 2);
    box.controls.push_back(
        control(u"STATIC", SS_LEFT | SS_NOPREFIX,
                RECT{kMargin + iconSpace, textTop, kMargin + iconSpace + textSize.cx, textTop + textSize.cy},
                kTextId, text));
    // Centres the row of buttons: in the example above the first button starts at (196 - 120) / 2
    // = 38.
    int left = (width - buttonsWidth) / 2;
    for (size_t i = 0; i < set.buttons.size(); ++i) {
        const auto& [id, label] = set.buttons[i];
        RECT place{left, buttonsTop, left + kButtonWidth, buttonsTop + kButtonHeight};
        // Only the first button of a set becomes the default push button.
        box.controls.push_back(control(u"BUTTON", (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                                       place, static_cast<WORD>(id), label));
        left += kButtonWidth + kButtonGap;
    }
    return box;
}

// Escape counts as Cancel, or as OK in a box with nothing else; Enter is the first button.
int answerFor(HWND box, int command) {
    // A command that names a button of the box is its own answer.
    if (GetDlgItem(box, command))
        return command;
    // Example: in an OK box Escape answers IDOK; in a Yes/No box Escape and closing answer
    // nothing, so the box stays open.
    if (command == IDCANCEL && GetDlgItem(box, IDOK) && !GetDlgItem(box, IDNO) && !GetDlgItem(box, IDCANCEL))
        return IDOK;
    // Enter in a Yes/No box means Yes, its first button.
    if (command == IDOK && GetDlgItem(box, IDYES))
        return IDYES;
    return 0;
}

INT_PTR CALLBACK messageBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // lParam is the bitmap passed as initParam, which the static then shows.
        SendMessageW(GetDlgItem(box, kIconId), STM_SETIMAGE, IMAGE_BITMAP, lParam);
        return TRUE;
    case WM_COMMAND:
        if (int answer = answerFor(box, LOWORD(wParam)); answer && HIWORD(wParam) == BN_CLICKED)
            EndDialog(box, answer);
        // Every command counts as handled, so the dialog's default handling never sees one.
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// A missing text or caption shows as empty.
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
    const ButtonSet* set = nullptr;
    // A type with no matching set leaves set null, and the call fails below.
    for (const ButtonSet& s : buttonSets())
        if (s.type == (type & MB_TYPEMASK))
            set = &s;
    if (!set || (owner && !IsWindow(owner))) {
        // An owner that is not a window reports ERROR_INVALID_WINDOW_HANDLE, even when the type is
        // also unsupported.
        SetLastError(owner && !IsWindow(owner) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    const IconLook* icon = iconFor(type);
    DialogTemplate box = layOut(*set, icon, text ? text : u"", caption ? caption : u"");
    HBITMAP picture = icon ? makeIcon(*icon) : nullptr;
    INT_PTR answer = runModalDialog(box, nullptr, owner, messageBoxProc, reinterpret_cast<LPARAM>(picture));
    // The bitmap is deleted only after the run, by which point runModalDialog has destroyed the
    // dialog that showed it.
    if (picture)
        DeleteObject(picture);
    // A box that could not be made, for which runModalDialog answers -1, answers 0.
    return answer > 0 ? static_cast<int>(answer) : 0;
}
