#include "DialogScroll.h"

#include "controls/ControlLook.h"
#include "platform/dialogs.h"
#include "window/ClassRegistry.h"
#include "window/WindowManager.h"

#include <algorithm>

namespace platform {
namespace {

constexpr const char16_t* kScrollBarClass = u"#DialogScrollBar";
constexpr int kMinThumbHeight = 16;
// Two lines of dialog text a notch.
constexpr int kWheelNotchRows = 26;
// A page keeps a line of what was shown, so the eye finds its place.
constexpr int kPageOverlap = 13;
constexpr COLORREF kTrackColour = RGB(0xE8, 0xE8, 0xE8);

ContentScroll* scrollOf(HWND dialog) {
    Window* window = windowManager().get(dialog);
    return window && window->scroll ? &*window->scroll : nullptr;
}

HWND dialogOfBar(HWND bar) {
    Window* window = windowManager().get(bar);
    return window ? window->parent : nullptr;
}

int visibleHeight(HWND dialog) {
    Window* window = windowManager().get(dialog);
    if (!window)
        return 0;
    const RECT client = window->clientRect();
    return client.bottom - client.top;
}

int furthest(HWND dialog, const ContentScroll& scroller) {
    return std::max(0, scroller.contentHeight - visibleHeight(dialog));
}

// The blank the template leaves above its first control and below its last. A control scrolled into
// view brings as much along with it, so the first and the last row stand as on a dialog that fits.
struct Margins {
    int top = 0;
    int bottom = 0;
};

Margins marginsOf(const Window& dialog) {
    const int contentHeight = dialog.scroll->contentHeight;
    int highest = contentHeight, lowest = 0;
    for (HWND hwnd : dialog.children)
        if (Window* child = windowManager().get(hwnd); child && hwnd != dialog.scroll->bar) {
            highest = std::min<int>(highest, child->rect.top);
            lowest = std::max<int>(lowest, child->rect.bottom);
        }
    return Margins{std::max(0, highest), std::max(0, contentHeight - lowest)};
}

bool isGroupBox(const Window& window) {
    return window.windowClass && sameClassName(window.windowClass->name, u"BUTTON") &&
           (window.style & BS_TYPEMASK) == BS_GROUPBOX;
}

bool encloses(const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// The smallest group box around the control, or null.
const Window* groupBoxAround(const Window& dialog, const Window& control) {
    const Window* found = nullptr;
    for (HWND hwnd : dialog.children) {
        const Window* box = windowManager().get(hwnd);
        if (box && box != &control && isGroupBox(*box) && encloses(box->rect, control.rect) &&
            (!found || encloses(found->rect, box->rect)))
            found = box;
    }
    return found;
}

// Rows of the dialog's contents, from top to bottom.
struct Rows {
    int top = 0;
    int bottom = 0;
};

// What scrolling the control into view shows: the control with the template's margins, and the group
// box around it as far as the view has room, so the box's caption never shows cut.
Rows rowsToShow(const Window& dialog, const Window& control, int height) {
    const Margins margins = marginsOf(dialog);
    Rows rows{control.rect.top - margins.top, control.rect.bottom + margins.bottom};
    const Window* box = groupBoxAround(dialog, control);
    if (!box)
        return rows;
    if (rows.bottom - (box->rect.top - margins.top) <= height)
        rows.top = std::min<int>(rows.top, box->rect.top - margins.top);
    if (box->rect.bottom + margins.bottom - rows.top <= height)
        rows.bottom = std::max<int>(rows.bottom, box->rect.bottom + margins.bottom);
    return rows;
}

struct Thumb {
    int top = 0;
    int height = 0;
    int travel = 0; // how far its top can move
};

Thumb thumbOf(HWND dialog, const ContentScroll& scroller) {
    const int track = visibleHeight(dialog);
    const int most = furthest(dialog, scroller);
    Thumb thumb;
    thumb.height =
        std::min(track, std::max(kMinThumbHeight, track * track / std::max(1, scroller.contentHeight)));
    thumb.travel = track - thumb.height;
    thumb.top = most > 0 ? thumb.travel * scroller.position / most : 0;
    return thumb;
}

// The bar moves with the scrolling against the other children, so it stands still on the screen.
void placeBar(const Window& dialog) {
    Window* bar = windowManager().get(dialog.scroll->bar);
    if (!bar)
        return;
    const RECT shown = dialog.clientRect();
    bar->rect = RECT{shown.right - kDialogScrollBarWidth, shown.top, shown.right, shown.bottom};
}

void paintBar(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT area;
    GetClientRect(hwnd, &area);
    fillSolid(dc, area, kTrackColour);
    fillSolid(dc, RECT{area.left, area.top, area.left + 1, area.bottom}, kTextColour);
    HWND dialog = dialogOfBar(hwnd);
    if (ContentScroll* scroller = scrollOf(dialog)) {
        const Thumb thumb = thumbOf(dialog, *scroller);
        const RECT box{area.left + 2, thumb.top + 1, area.right - 1, thumb.top + thumb.height - 1};
        fillSolid(dc, box, scroller->grab >= 0 ? kPressedColour : kFaceColour);
        frameSolid(dc, box, kTextColour);
    }
    EndPaint(hwnd, &paint);
}

void pressBar(HWND bar, int y) {
    HWND dialog = dialogOfBar(bar);
    ContentScroll* scroller = scrollOf(dialog);
    if (!scroller)
        return;
    const Thumb thumb = thumbOf(dialog, *scroller);
    const int page = std::max(1, visibleHeight(dialog) - kPageOverlap);
    if (y < thumb.top) {
        scrollTo(dialog, scroller->position - page);
    } else if (y >= thumb.top + thumb.height) {
        scrollTo(dialog, scroller->position + page);
    } else {
        scroller->grab = y - thumb.top;
        SetCapture(bar);
        InvalidateRect(bar, nullptr, FALSE);
    }
}

void dragThumb(HWND bar, int y) {
    HWND dialog = dialogOfBar(bar);
    ContentScroll* scroller = scrollOf(dialog);
    if (!scroller || scroller->grab < 0)
        return;
    const Thumb thumb = thumbOf(dialog, *scroller);
    if (thumb.travel <= 0)
        return;
    const int top = std::clamp(y - scroller->grab, 0, thumb.travel);
    const int most = furthest(dialog, *scroller);
    scrollTo(dialog, (top * most + thumb.travel / 2) / thumb.travel);
}

void letGo(HWND bar) {
    ContentScroll* scroller = scrollOf(dialogOfBar(bar));
    if (!scroller || scroller->grab < 0)
        return;
    scroller->grab = -1;
    InvalidateRect(bar, nullptr, FALSE);
}

LRESULT CALLBACK scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const int y = static_cast<short>(HIWORD(lParam));
    switch (message) {
    case WM_PAINT:
        paintBar(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers the whole bar
    case WM_LBUTTONDOWN:
        pressBar(hwnd, y);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd)
            dragThumb(hwnd, y);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        letGo(hwnd);
        return 0;
    case WM_CAPTURECHANGED:
        letGo(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC; // the dialog's own, never a control to give the focus to
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void registerScrollBarClass() {
    ClassRegistry& classes = windowManager().classes();
    if (classes.find(kScrollBarClass))
        return;
    WNDCLASSW fields{};
    fields.lpfnWndProc = scrollBarProc;
    fields.lpszClassName = kScrollBarClass;
    classes.addSystem(fields);
}

} // namespace

void makeScrolling(HWND dialog, int contentHeight) {
    registerScrollBarClass();
    HWND bar = CreateWindowExW(0, kScrollBarClass, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, dialog,
                               nullptr, nullptr, nullptr);
    Window* window = windowManager().get(dialog);
    if (!bar || !window)
        return;
    // In front of every control, should one reach into the bar's column.
    windowManager().tree().bringToFront(bar);
    window->scroll = ContentScroll{0, contentHeight, bar};
    placeBar(*window);
    windowManager().geometryChanged();
}

bool isScrolling(HWND dialog) {
    return scrollOf(dialog) != nullptr;
}

HWND scrollBarOf(HWND dialog) {
    ContentScroll* scroller = scrollOf(dialog);
    return scroller ? scroller->bar : nullptr;
}

int scrollPosition(HWND dialog) {
    ContentScroll* scroller = scrollOf(dialog);
    return scroller ? scroller->position : 0;
}

void scrollTo(HWND dialog, int position) {
    ContentScroll* scroller = scrollOf(dialog);
    if (!scroller)
        return;
    position = std::clamp(position, 0, furthest(dialog, *scroller));
    if (position == scroller->position)
        return;
    scroller->position = position;
    placeBar(*windowManager().get(dialog));
    windowManager().geometryChanged();
    windowManager().invalidateTree(dialog, true);
}

void scrollByWheel(HWND dialog, WPARAM wParam) {
    const int turn = GET_WHEEL_DELTA_WPARAM(wParam);
    scrollTo(dialog, scrollPosition(dialog) - turn * kWheelNotchRows / WHEEL_DELTA);
}

void scrollIntoView(HWND dialog, HWND control) {
    Window* window = windowManager().get(dialog);
    if (!window || !window->scroll)
        return;
    // The child of the dialog that holds the control: its place is in the dialog's contents.
    Window* child = windowManager().get(control);
    while (child && child->isChild() && child->parent != dialog)
        child = windowManager().get(child->parent);
    if (!child || !child->isChild() || child->handle == window->scroll->bar)
        return;
    const int height = visibleHeight(dialog);
    const Rows rows = rowsToShow(*window, *child, height);
    const int shown = window->scroll->position;
    if (rows.top < shown || rows.bottom - rows.top > height)
        scrollTo(dialog, rows.top);
    else if (rows.bottom > shown + height)
        scrollTo(dialog, rows.bottom - height);
}

} // namespace platform
