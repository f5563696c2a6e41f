/*
 * A one-line edit procedure. Each message builds a short-lived Edit view over the window's text
 * and the handle's ControlState, so caret, anchor, limit and scroll last between messages only in
 * that state. Edits end in moveCaret, which clamps the caret, collapses the selection, scrolls the
 * caret into view and asks for a repaint. Caret, selection and taps are all placed by measuring
 * prefix widths of the text in the control's font.
 */
#include "Edit.h"

#include "ControlLook.h"
#include "ControlMessages.h"
#include "ControlState.h"
#include "window/WindowManager.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kTextInset = 3; // from the control's edge to the text
constexpr int kCaretWidth = 1;
constexpr char16_t kBackspace = u'\b';
constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kDelete = 0x7F;

// A view for one message only; it owns nothing, and its references point into the manager's Window
// and the ControlState map.
struct Edit {
    HWND hwnd;
    Window& window;
    ControlState& state;

    std::u16string& text() { return window.text; }
    size_t selectionStart() const { return std::min(state.anchor, state.caret); }
    size_t selectionEnd() const { return std::max(state.anchor, state.caret); }
    bool hasSelection() const { return state.anchor != state.caret; }

    RECT textArea() const {
        RECT area = window.clientRect();
        InflateRect(&area, -kTextInset, -kTextInset);
        return area;
    }

    // Pixel width of the first count characters: the x of boundary count before the inset and
    // scroll are applied.
    int widthOf(size_t count) { return textWidth(controlFont(hwnd), text().c_str(), count); }

    void moveCaret(size_t to) {
        // Clamped to the text length, and the anchor follows, so each caller leaves an empty
        // selection; Right at the end asks for size+1 and stays at size.
        state.caret = state.anchor = std::min(to, text().size());
        changed();
    }

    void deleteSelection() {
        size_t from = selectionStart();
        text().erase(from, selectionEnd() - from);
        state.caret = state.anchor = from;
    }

    void type(char16_t ch) {
        // kept is the length once the selection is replaced: with limit 5, "abcde" and no
        // selection kept+1 is 6 and the character is dropped, but with "bc" selected kept is 3 and
        // typing goes ahead.
        size_t kept = text().size() - (selectionEnd() - selectionStart());
        if (kept + 1 > state.limit)
            return;
        deleteSelection();
        text().insert(state.caret, 1, ch);
        moveCaret(state.caret + 1);
    }

    // Backspace (before the caret) or Delete (after it); either takes the selection when there is one.
    void erase(bool before) {
        if (hasSelection())
            deleteSelection();
        else if (before && state.caret > 0)
            text().erase(--state.caret, 1);
        else if (!before && state.caret < text().size())
            text().erase(state.caret, 1);
        // Runs even when nothing was erased, still rescrolling and repainting.
        moveCaret(state.caret);
    }

    void changed() {
        scrollToCaret();
        InvalidateRect(hwnd, nullptr, FALSE);
    }

    void scrollToCaret() {
        RECT area = textArea();
        // The caret's own width must fit inside the area; at least 1 keeps a very narrow control's
        // width positive.
        int visible = std::max(1, static_cast<int>(area.right - area.left) - kCaretWidth);
        int caretX = widthOf(state.caret);
        // With visible 100, scroll 0 and the caret at x 130, scroll becomes 30 so the caret sits
        // at the right edge; moving the caret back to x 10 then sets scroll to 10.
        if (caretX - state.scroll > visible)
            state.scroll = caretX - visible;
        if (caretX < state.scroll)
            state.scroll = caretX;
        // Never negative and never past the full text width.
        state.scroll = std::max(0, std::min(state.scroll, widthOf(text().size())));
    }

    // The character boundary nearest a point on the text line.
    size_t positionAt(int x) {
        // wanted is the x along the unscrolled line; boundary 0 lies at width 0, so its distance
        // is |wanted|, and a tap left of the text gives 0.
        int wanted = x - static_cast<int>(textArea().left) + state.scroll;
        size_t best = 0;
        int bestDistance = std::abs(wanted);
        // Each boundary is measured afresh, one text measurement per character; on a tie the
        // earlier boundary stays.
        for (size_t i = 1; i <= text().size(); ++i) {
            int distance = std::abs(widthOf(i) - wanted);
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    void select(LPARAM first, LPARAM last) {
        size_t length = text().size();
        // A negative start, as EM_SETSEL(-1, ...) gives, drops the selection and keeps the caret;
        // a negative end selects to the end of the text. The caret takes the end, so the anchor
        // may lie after it.
        if (first < 0) {
            state.anchor = state.caret;
        } else {
            state.anchor = std::min(static_cast<size_t>(first), length);
            state.caret = last < 0 ? length : std::min(static_cast<size_t>(last), length);
        }
        changed();
    }

    void keyDown(WPARAM key) {
        switch (key) {
        case VK_LEFT:
            // With a selection, Left and Right go to its near edge instead of stepping one
            // character.
            moveCaret(hasSelection() ? selectionStart() : (state.caret > 0 ? state.caret - 1 : 0));
            return;
        case VK_RIGHT:
            moveCaret(hasSelection() ? selectionEnd() : state.caret + 1);
            return;
        case VK_HOME:
            moveCaret(0);
            return;
        case VK_END:
            moveCaret(text().size());
            return;
        case VK_DELETE:
            erase(false);
            return;
        default:
            return;
        }
    }

    void paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc)
            draw(dc);
        EndPaint(hwnd, &ps);
    }

    void draw(HDC dc) {
        RECT whole = window.clientRect();
        fillSolid(dc, whole, kFaceColour);
        if (window.style & WS_BORDER)
            frameSolid(dc, whole, kTextColour);
        RECT area = textArea();
        HFONT font = controlFont(hwnd);
        int height = fontHeight(font);
        // The line is centred vertically in the text area.
        int top = area.top + (area.bottom - area.top - height) / 2;
        // Boundary 0 falls here; all drawing is shifted left by the scroll and clipped to the
        // area.
        int left = area.left - state.scroll;
        bool enabled = window.isEnabled();
        HGDIOBJ old = prepareText(dc, font, enabled ? kTextColour : kGreyTextColour);
        ExtTextOutW(dc, left, top, ETO_CLIPPED, &area, text().c_str(), static_cast<UINT>(text().size()),
                    nullptr);
        bool focused = GetFocus() == hwnd;
        // The selection shows only with the focus: its span is filled and the text redrawn over it
        // in the selected colours.
        if (hasSelection() && focused) {
            size_t from = selectionStart(), count = selectionEnd() - selectionStart();
            RECT marked{left + widthOf(from), top, left + widthOf(from + count), top + height};
            IntersectRect(&marked, &marked, &area);
            fillSolid(dc, marked, kSelectionColour);
            SetTextColor(dc, kSelectedTextColour);
            ExtTextOutW(dc, left + widthOf(from), top, ETO_CLIPPED, &marked, text().c_str() + from,
                        static_cast<UINT>(count), nullptr);
        }
        SelectObject(dc, old);
        // The caret bar shows only while focused and enabled, and only when there is no selection.
        if (focused && enabled && !hasSelection()) {
            int x = left + widthOf(state.caret);
            RECT caret{x, top, x + kCaretWidth, top + height};
            IntersectRect(&caret, &caret, &area);
            fillSolid(dc, caret, kTextColour);
        }
    }
};

} // namespace

LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = windowManager().get(hwnd);
    if (!window)
        return 0;
    ControlState& state = controlState(hwnd);
    Edit edit{hwnd, *window, state};
    switch (message) {
    case WM_CREATE:
        // The caret starts after any creation text.
        edit.moveCaret(window->text.size());
        return 0;
    case WM_SETTEXT: {
        LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
        // New text scrolls back to its start, then moveCaret goes to its end and scrolls that into
        // view.
        state.scroll = 0;
        edit.moveCaret(window->text.size());
        return done;
    }
    case WM_CHAR: {
        auto ch = static_cast<char16_t>(wParam);
        if (ch == kBackspace)
            edit.erase(true);
        else if (ch >= kFirstPrintable && ch != kDelete)
            edit.type(ch);
        return 0;
    }
    case WM_KEYDOWN:
        edit.keyDown(wParam);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        edit.moveCaret(edit.positionAt(static_cast<SHORT>(LOWORD(lParam))));
        return 0;
    case EM_LIMITTEXT:
        // 0 restores kNoLimit; only type checks the limit, so text already longer is kept.
        state.limit = wParam ? static_cast<size_t>(wParam) : ControlState::kNoLimit;
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(state.limit);
    case EM_SETSEL:
        // wParam is sign-extended through INT_PTR so a -1 start arrives negative in select.
        edit.select(static_cast<LPARAM>(static_cast<INT_PTR>(wParam)), lParam);
        return 0;
    case EM_GETSEL: {
        // The pointers receive full DWORD positions, while the MAKELONG return keeps 16 bits of
        // each.
        auto from = static_cast<DWORD>(edit.selectionStart()), to = static_cast<DWORD>(edit.selectionEnd());
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = from;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = to;
        return MAKELONG(from, to);
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Focus changes redraw so the caret and selection appear or vanish.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Keeps the arrows and characters for the edit and marks it as answering EM_SETSEL.
        return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_PAINT:
        edit.paint();
        return 0;
    default:
        return commonControlMessage(hwnd, message, wParam, lParam);
    }
}

} // namespace platform
