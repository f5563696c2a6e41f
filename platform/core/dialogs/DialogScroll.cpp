#include "DialogScroll.h"

#include "controls/ControlLook.h"
#include "window/WindowManager.h"

#include <algorithm>
#include <unordered_map>

namespace platform {
namespace {

constexpr const char16_t* kScrollBarClass = u"#DialogScrollBar";
constexpr int kMinThumbHeight = 16;
// Two lines of dialog text a notch.
constexpr int kWheelNotchRows = 26;
// A page keeps a line of what was shown, so the eye finds its place.
constexpr int kPageOverlap = 13;
constexpr COLORREF kTrackColour = RGB(0xE8, 0xE8, 0xE8);

struct Scroller {
    HWND bar = nullptr;
    int contentHeight = 0;
    int grab = -1; // while the thumb is dragged: where in the thumb the stylus holds it
};

std::unordered_map<HWND, Scroller>& scrollers() {
    static std::unordered_map<HWND, Scroller> all;
    return all;
}

Scroller* scrollerOf(HWND dialog) {
    auto found = scrollers().find(dialog);
    return found == scrollers().end() ? nullptr : &found->second;
}

HWND dialogOfBar(HWND bar) {
    Window* window = windowManager().get(bar);
    return window ? window->parent : nullptr;
}

int visibleHeight(HWND dialog) {
    Window* window = windowManager().get(dialog);
    return window ? window->clientRect().bottom : 0;
}

int furthest(HWND dialog, const Scroller& scroller) {
    return std::max(0, scroller.contentHeight - visibleHeight(dialog));
}

struct Thumb {
    int top = 0;
    int height = 0;
    int travel = 0; // how far its top can move
};

Thumb thumbOf(HWND dialog, const Scroller& scroller) {
    const int track = visibleHeight(dialog);
    const int most = furthest(dialog, scroller);
    Thumb thumb;
    thumb.height =
        std::min(track, std::max(kMinThumbHeight, track * track / std::max(1, scroller.contentHeight)));
    thumb.travel = track - thumb.height;
    thumb.top = most > 0 ? thumb.travel * scrollPosition(dialog) / most : 0;
    return thumb;
}

// The bar moves with the scrolling against the other children, so it stands still on the screen.
void placeBar(HWND dialog, const Scroller& scroller) {
    Window* window = windowManager().get(dialog);
    Window* bar = windowManager().get(scroller.bar);
    if (!window || !bar)
        return;
    const RECT client = window->clientRect();
    const int top = window->childrenScrolled;
    bar->rect = RECT{client.right - kDialogScrollBarWidth, top, client.right, top + client.bottom};
}

void paintBar(HWND hwnd) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT area;
    GetClientRect(hwnd, &area);
    fillSolid(dc, area, kTrackColour);
    fillSolid(dc, RECT{area.left, area.top, area.left + 1, area.bottom}, kTextColour);
    HWND dialog = dialogOfBar(hwnd);
    if (Scroller* scroller = scrollerOf(dialog)) {
        const Thumb thumb = thumbOf(dialog, *scroller);
        const RECT box{area.left + 2, thumb.top + 1, area.right - 1, thumb.top + thumb.height - 1};
        fillSolid(dc, box, scroller->grab >= 0 ? kPressedColour : kFaceColour);
        frameSolid(dc, box, kTextColour);
    }
    EndPaint(hwnd, &paint);
}

void pressBar(HWND bar, int y) {
    HWND dialog = dialogOfBar(bar);
    Scroller* scroller = scrollerOf(dialog);
    if (!scroller)
        return;
    const Thumb thumb = thumbOf(dialog, *scroller);
    const int page = std::max(1, visibleHeight(dialog) - kPageOverlap);
    if (y < thumb.top) {
        scrollTo(dialog, scrollPosition(dialog) - page);
    } else if (y >= thumb.top + thumb.height) {
        scrollTo(dialog, scrollPosition(dialog) + page);
    } else {
        scroller->grab = y - thumb.top;
        SetCapture(bar);
        InvalidateRect(bar, nullptr, FALSE);
    }
}

void dragThumb(HWND bar, int y) {
    HWND dialog = dialogOfBar(bar);
    Scroller* scroller = scrollerOf(dialog);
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
    Scroller* scroller = scrollerOf(dialogOfBar(bar));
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
    case WM_NCDESTROY:
        scrollers().erase(dialogOfBar(hwnd));
        return 0;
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
    if (!bar)
        return;
    // In front of every control, should one reach into the bar's column.
    windowManager().tree().bringToFront(bar);
    Scroller& scroller = scrollers()[dialog];
    scroller = Scroller{bar, contentHeight};
    placeBar(dialog, scroller);
    windowManager().geometryChanged();
}

bool isScrolling(HWND dialog) {
    return scrollerOf(dialog) != nullptr;
}

int scrollPosition(HWND dialog) {
    Window* window = windowManager().get(dialog);
    return window ? window->childrenScrolled : 0;
}

void scrollTo(HWND dialog, int position) {
    Scroller* scroller = scrollerOf(dialog);
    Window* window = windowManager().get(dialog);
    if (!scroller || !window)
        return;
    position = std::clamp(position, 0, furthest(dialog, *scroller));
    if (position == window->childrenScrolled)
        return;
    window->childrenScrolled = position;
    placeBar(dialog, *scroller);
    windowManager().geometryChanged();
    windowManager().invalidateTree(dialog, true);
}

void scrollByWheel(HWND dialog, WPARAM wParam) {
    const int turn = GET_WHEEL_DELTA_WPARAM(wParam);
    scrollTo(dialog, scrollPosition(dialog) - turn * kWheelNotchRows / WHEEL_DELTA);
}

LPARAM contentPoint(HWND dialog, LPARAM lParam) {
    const int scrolled = scrollPosition(dialog);
    if (!scrolled)
        return lParam;
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    return MAKELPARAM(x, y + scrolled);
}

void scrollIntoView(HWND dialog, HWND control) {
    if (!isScrolling(dialog))
        return;
    // The child of the dialog that holds the control: its place is in the dialog's contents.
    Window* child = windowManager().get(control);
    while (child && child->isChild() && child->parent != dialog)
        child = windowManager().get(child->parent);
    if (!child || !child->isChild())
        return;
    const int top = child->rect.top;
    const int bottom = child->rect.bottom;
    const int shown = scrollPosition(dialog);
    const int height = visibleHeight(dialog);
    if (top < shown || bottom - top > height)
        scrollTo(dialog, top);
    else if (bottom > shown + height)
        scrollTo(dialog, bottom - height);
}

} // namespace platform
