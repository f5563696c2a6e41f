#include "Button.h"

#include "ControlLook.h"
#include "ControlMessages.h"
#include "ControlState.h"
#include "DialogCode.h"
#include "FocusMark.h"
#include "FocusRule.h"
#include "PushButton.h"
#include "dialogs/DefaultButton.h"
#include "window/WindowManager.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kBoxSize = 11;   // a check box's square and a radio button's circle
constexpr int kBoxTextGap = 5; // from the box to the text
constexpr int kGroupTextIndent = 6;
constexpr int kGroupTextPad = 2; // blank either side of a group box's title
constexpr int kDefaultFrame = 2; // a default push button's thicker frame
// A check mark in the box's coordinates: two strokes, each two pixels thick.
constexpr POINT kTick[] = {{2, 4}, {3, 5}, {4, 6}, {2, 5}, {3, 6}, {4, 7}, {5, 5},
                           {6, 4}, {7, 3}, {8, 2}, {5, 6}, {6, 5}, {7, 4}, {8, 3}};

UINT typeOf(HWND hwnd) {
    return static_cast<UINT>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool isThreeState(UINT type) {
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

bool isCheckBox(UINT type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || isThreeState(type);
}

bool isRadio(UINT type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool hasCheck(UINT type) {
    return isCheckBox(type) || isRadio(type);
}

// What the button is to a dialog's keys: a button Space presses, of one kind or another.
LRESULT dialogCode(UINT type) {
    switch (type) {
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON; // check boxes, three-state boxes and owner-drawn buttons
    }
}

void sendDrawItem(HWND hwnd, HDC dc, UINT action) {
    Window* window = windowManager().get(hwnd);
    if (!window || !window->isChild())
        return;
    const ControlState& state = controlState(hwnd);
    UINT itemState = (state.pressed ? ODS_SELECTED : 0) | (window->isEnabled() ? 0 : ODS_DISABLED);
    DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(window->id), 0, action, itemState, hwnd,
                        dc,         window->clientRect(),          0};
    SendMessageW(window->parent, WM_DRAWITEM, window->id, reinterpret_cast<LPARAM>(&item));
}

void setPressed(HWND hwnd, bool pressed) {
    ControlState& state = controlState(hwnd);
    if (state.pressed == pressed)
        return;
    state.pressed = pressed;
    if (typeOf(hwnd) != BS_OWNERDRAW) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    HDC dc = GetDC(hwnd);
    sendDrawItem(hwnd, dc, ODA_SELECT);
    ReleaseDC(hwnd, dc);
}

// The BS_ bits are the style's low word; the WS_ bits above stay.
void setStyle(HWND hwnd, WPARAM style, bool redraw) {
    Window* window = windowManager().get(hwnd);
    if (!window)
        return;
    window->style = (window->style & 0xFFFF0000u) | LOWORD(style);
    if (redraw)
        InvalidateRect(hwnd, nullptr, FALSE);
}

// A radio group is a tab stop at its checked button, so Tab lands on the choice made. Only a
// three-state box shows the third state; any other takes it for checked.
void setCheck(HWND hwnd, UINT check) {
    const UINT type = typeOf(hwnd);
    if (check == BST_INDETERMINATE && !isThreeState(type))
        check = BST_CHECKED;
    if (isRadio(type))
        if (Window* window = windowManager().get(hwnd))
            window->style = check ? (window->style | WS_TABSTOP) : (window->style & ~WS_TABSTOP);
    ControlState& state = controlState(hwnd);
    if (state.check == check)
        return;
    state.check = check;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The radio buttons of hwnd's group lose their check. Groups follow the order the siblings were made
// in (a dialog's template order), each starting at a sibling with WS_GROUP.
void uncheckGroupOf(HWND hwnd) {
    WindowManager& manager = windowManager();
    Window* window = manager.get(hwnd);
    Window* parent = window ? manager.get(window->parent) : nullptr;
    if (!parent)
        return;
    std::vector<Window*> siblings;
    for (HWND child : parent->children)
        if (Window* c = manager.get(child))
            siblings.push_back(c);
    std::sort(siblings.begin(), siblings.end(), [](Window* a, Window* b) { return a->serial < b->serial; });
    auto groupStarts = [](const Window* w) { return (w->style & WS_GROUP) != 0; };
    size_t at = std::find(siblings.begin(), siblings.end(), window) - siblings.begin();
    size_t first = at;
    while (first > 0 && !groupStarts(siblings[first]))
        --first;
    std::vector<HWND> others;
    for (size_t i = first; i < siblings.size(); ++i) {
        if (i > first && groupStarts(siblings[i]))
            break;
        if (i != at && (siblings[i]->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            others.push_back(siblings[i]->handle);
    }
    for (HWND other : others)
        SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
}

void click(HWND hwnd) {
    UINT type = typeOf(hwnd);
    const UINT check = controlState(hwnd).check;
    if (type == BS_AUTOCHECKBOX)
        setCheck(hwnd, check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
    if (type == BS_AUTO3STATE)
        setCheck(hwnd, (check + 1) % (BST_INDETERMINATE + 1));
    if (type == BS_AUTORADIOBUTTON) {
        uncheckGroupOf(hwnd);
        setCheck(hwnd, BST_CHECKED);
    }
    // As on a desktop, the tapped control has the focus, so the next Tab goes on from it.
    if (isTabStop(hwnd))
        SetFocus(hwnd);
    // Last: the parent may destroy the button when it hears of the click.
    notifyParent(hwnd, BN_CLICKED);
}

bool inside(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT where{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    return PtInRect(&client, where) != FALSE;
}

void drawText(HDC dc, const Window& window, RECT area, UINT format, COLORREF colour) {
    HGDIOBJ old = prepareText(dc, controlFont(window.handle), window.isEnabled() ? colour : kGreyTextColour);
    DrawTextW(dc, window.text.c_str(), -1, &area, format | DT_SINGLELINE | DT_VCENTER);
    SelectObject(dc, old);
}

bool marked(const Window& window) {
    return GetFocus() == window.handle && showsFocusMarks(window.handle);
}

void paintPushButton(HDC dc, const Window& window, bool isDefault) {
    const ControlState& state = controlState(window.handle);
    RECT area = window.clientRect();
    fillSolid(dc, area, state.pressed ? kTextColour : kFaceColour);
    frameSolid(dc, area, kTextColour, isDefault ? kDefaultFrame : 1);
    drawText(dc, window, area, DT_CENTER, state.pressed ? kFaceColour : kTextColour);
    if (marked(window)) {
        RECT mark = area;
        InflateRect(&mark, -(kDefaultFrame + 1), -(kDefaultFrame + 1));
        drawFocusMark(dc, mark, state.pressed ? kFaceColour : kTextColour);
    }
}

void paintCheckOrRadio(HDC dc, const Window& window, bool radio) {
    const ControlState& state = controlState(window.handle);
    RECT area = window.clientRect();
    fillSolid(dc, area, kFaceColour);
    int top = (area.bottom - kBoxSize) / 2;
    COLORREF ink = window.isEnabled() ? kTextColour : kGreyTextColour;
    COLORREF inside = state.pressed ? kPressedColour : kFaceColour;
    if (radio) {
        constexpr int kDotInset = 3;
        fillDisc(dc, 0, top, kBoxSize, ink);
        fillDisc(dc, 1, top + 1, kBoxSize - 2, inside);
        if (state.check)
            fillDisc(dc, kDotInset, top + kDotInset, kBoxSize - 2 * kDotInset, ink);
    } else {
        RECT box{0, top, kBoxSize, top + kBoxSize};
        fillSolid(dc, box, inside);
        frameSolid(dc, box, ink);
        // The third state of a three-state box: the tick in grey.
        const COLORREF tick = state.check == BST_INDETERMINATE ? kGreyTextColour : ink;
        if (state.check)
            for (POINT p : kTick)
                SetPixel(dc, p.x, top + p.y, tick);
    }
    RECT text{kBoxSize + kBoxTextGap, 0, area.right, area.bottom};
    drawText(dc, window, text, DT_LEFT, kTextColour);
    if (marked(window)) {
        // Around the text, a pixel clear of it, kept inside the control.
        HFONT font = controlFont(window.handle);
        int height = fontHeight(font);
        int textTop = (area.bottom - height) / 2;
        int textRight = text.left + textWidth(font, window.text.c_str(), window.text.size());
        RECT mark{text.left - 2, textTop - 1, textRight + 2, textTop + height + 1};
        IntersectRect(&mark, &mark, &area);
        drawFocusMark(dc, mark, kTextColour);
    }
}

// A frame from the middle of the title's line down, the title breaking it near the left.
void paintGroupBox(HDC dc, const Window& window) {
    RECT area = window.clientRect();
    fillSolid(dc, area, kFaceColour);
    HFONT font = controlFont(window.handle);
    int lineHeight = fontHeight(font);
    RECT frame{0, lineHeight / 2, area.right, area.bottom};
    frameSolid(dc, frame, kTextColour);
    if (window.text.empty())
        return;
    int width = textWidth(font, window.text.c_str(), window.text.size());
    RECT title{kGroupTextIndent, 0, kGroupTextIndent + width + 2 * kGroupTextPad, lineHeight};
    fillSolid(dc, title, kFaceColour);
    drawText(dc, window, title, DT_CENTER, kTextColour);
}

void paint(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    Window* window = windowManager().get(hwnd);
    if (dc && window) {
        UINT type = typeOf(hwnd);
        if (type == BS_OWNERDRAW)
            sendDrawItem(hwnd, dc, ODA_DRAWENTIRE);
        else if (type == BS_GROUPBOX)
            paintGroupBox(dc, *window);
        else if (hasCheck(type))
            paintCheckOrRadio(dc, *window, isRadio(type));
        else
            paintPushButton(dc, *window, type == BS_DEFPUSHBUTTON);
    }
    EndPaint(hwnd, &paint);
}

} // namespace

LRESULT CALLBACK buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A group box is only a frame: the stylus goes through it to the window beneath.
    if (typeOf(hwnd) == BS_GROUPBOX && passStylusToParent(hwnd, message, wParam, lParam))
        return 0;
    ControlState& state = controlState(hwnd);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        state.tracking = true;
        setPressed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state.tracking)
            setPressed(hwnd, inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!state.tracking)
            return 0;
        state.tracking = false;
        setPressed(hwnd, false);
        if (inside(hwnd, lParam))
            click(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (IsWindowEnabled(hwnd))
            click(hwnd);
        return 0;
    case BM_GETCHECK:
        return hasCheck(typeOf(hwnd)) ? state.check : BST_UNCHECKED;
    case BM_SETCHECK:
        if (hasCheck(typeOf(hwnd)))
            setCheck(hwnd, wParam == BST_CHECKED || wParam == BST_INDETERMINATE ? static_cast<UINT>(wParam)
                                                                                : BST_UNCHECKED);
        return 0;
    case BM_GETSTATE:
        return state.check | (state.pressed ? BST_PUSHED : 0);
    case BM_SETSTATE:
        setPressed(hwnd, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        setStyle(hwnd, wParam, lParam != 0);
        return 0;
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (showsFocusMarks(hwnd))
            InvalidateRect(hwnd, nullptr, FALSE);
        // Asked through its procedure, as the dialog asks: a derived class may answer otherwise than
        // its style, and the default look goes by the answer.
        if (isPushButton(dialogCodeOf(hwnd)))
            defaultFollowsFocus(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return dialogCode(typeOf(hwnd));
    default:
        return commonControlMessage(hwnd, message, wParam, lParam);
    }
}

} // namespace platform
