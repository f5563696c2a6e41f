#pragma once
// One window: what the window manager keeps about it. Windows live in the window handle table and
// refer to each other by handle, so a window destroyed during a message never leaves a dangling link.

#include "UpdateRegion.h"
#include "WindowClass.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The caption bar of a WS_CAPTION window and the frame around a captioned or bordered window.
constexpr int kCaptionHeight = 26;
constexpr int kDialogFrameWidth = 3;
constexpr int kBorderWidth = 1;

struct Insets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The non-client edges a style adds around the client area.
Insets nonClientInsets(DWORD style);

// A window whose contents scroll keeps its client coordinates as the contents' own: its client origin
// lies `position` rows above the top of its client area, for its painting, its input, its children's
// places and the coordinate conversions alike, so a program that lays it out or draws on it needs to
// know nothing of the scrolling. Its client rectangle is the part of those coordinates that shows.
struct ContentScroll {
    int position = 0; // rows of the contents scrolled away above the client area
    int contentHeight = 0;
    HWND bar = nullptr; // the scroll bar: a child, but none of the window's controls
    int grab = -1;      // while the bar's thumb is dragged: where in the thumb the stylus holds it
};

struct Window {
    static constexpr uint64_t kNeverPainted = UINT64_MAX;

    HWND handle = nullptr;
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    UINT_PTR id = 0;
    HWND parent = nullptr; // child windows
    HWND owner = nullptr;  // top-level windows
    RECT rect{};           // window rectangle in the parent's client coordinates (screen for top-level)
    std::u16string text;
    UpdateRegion update;
    std::vector<HWND> children; // front first
    std::vector<BYTE> extraBytes;
    LONG userData = 0;
    HWND lastFocus = nullptr; // top-level: where the focus returns when it is activated again
    uint64_t lastPaintFrame = kNeverPainted;
    uint64_t serial = 0; // creation order
    bool destroying = false;
    bool nonClientDirty = false; // the frame and caption wait to be drawn
    // Set while the window's contents are taller than its client area (a dialog on a low screen).
    std::optional<ContentScroll> scroll;
    // Stands for a top-level window of another copy of the program, found through the instance channel;
    // it is in no window list and only SetForegroundWindow does anything with it.
    bool remote = false;
    std::u16string remoteClass;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool hasVisibleStyle() const { return (style & WS_VISIBLE) != 0; }
    bool isEnabled() const { return (style & WS_DISABLED) == 0; }
    bool isTopmost() const { return (exStyle & WS_EX_TOPMOST) != 0; }
    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
    // The client area in the window's own coordinates (0, 0 = the window's top-left corner).
    RECT clientArea() const;
    // The client area in client coordinates: its top-left corner at (0, 0), moved down by the
    // scrolling in a window whose contents scroll.
    RECT clientRect() const;
    int scrollPosition() const { return scroll ? scroll->position : 0; }
};

} // namespace platform
