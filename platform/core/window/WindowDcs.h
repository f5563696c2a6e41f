#pragma once
// The DCs through which windows draw on the emulated screen: GetDC's, GetWindowDC's and the paint
// DC of BeginPaint. Each is clipped to what its window shows; the clips follow the windows when
// they move, hide or get covered, since a program may keep a window DC for as long as it likes.

#include "RectOps.h"
#include "platform/window.h"

#include <optional>
#include <vector>

namespace platform {

class WindowTree;

class WindowDcs {
public:
    explicit WindowDcs(WindowTree& tree) : tree_(tree) {}

    // Makes GDI's GetDC and GetWindowDC answer window DCs from here.
    void install();
    // A DC for the client area (or whole window), further clipped to paintRect (client coordinates).
    HDC open(HWND hwnd, bool wholeWindow, std::optional<RECT> paintRect = std::nullopt);
    // Windows moved, hid, showed or changed places: every live DC gets its window's new origin and clip.
    void refresh();
    void clear() { dcs_.clear(); }

private:
    struct Tracked {
        HDC dc;
        HWND hwnd;
        bool wholeWindow;
        std::optional<RECT> paintRect;
    };
    bool retarget(const Tracked& tracked);
    void forgetReleased();

    WindowTree& tree_;
    std::vector<Tracked> dcs_;
    // Scratch for the clips, kept between paints.
    RectList region_;
};

} // namespace platform
