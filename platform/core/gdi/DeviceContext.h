#pragma once
// A device context: where drawing lands (a target surface, an origin and a clip) and the drawing state
// (selected objects, colours, background mode, pen position).
//
// A memory DC draws on the bitmap selected into it. A surface DC draws on a surface it borrows, such as
// the screen: the window manager makes one per window with the client area's origin and its visible
// rectangles as the clip.

#include "HandleTable.h"
#include "Surface.h"
#include "platform/gdi.h"

#include <vector>

namespace platform {

struct GdiObject;

enum class DcKind { Memory, Surface };

class DeviceContext {
public:
    explicit DeviceContext(DcKind kind);
    ~DeviceContext();

    DcKind kind() const { return kind_; }
    // Null for a memory DC whose bitmap has no pixels to draw on.
    Surface* target() const { return target_; }
    POINT origin() const { return origin_; }
    // Disjoint rectangles in surface coordinates; drawing never leaves them.
    const std::vector<RECT>& clip() const { return clip_; }
    // The clip is copied into storage the DC keeps, so retargeting a DC does not allocate.
    void setTarget(Surface* surface, POINT origin, const std::vector<RECT>& clip);
    void setTarget(Surface* surface, POINT origin, const RECT& clip);
    // Back to a fresh DC of its kind, nothing selected, keeping its storage for the next use.
    void recycle();

    // Selects the object (which must be live), answering the one of its kind it replaces, or null when
    // it cannot be selected here.
    HGDIOBJ select(HGDIOBJ handle, GdiObject& object);
    HGDIOBJ selected(UINT objectType) const;

    // A logical rectangle moved to surface coordinates.
    RECT toSurface(const RECT& logical) const { return offset(logical, origin_.x, origin_.y); }

    // Calls f(part) for each non-empty part of a surface rectangle inside the clip.
    template <typename F> void forEachClipped(const RECT& surfaceRect, F&& f) const {
        if (!target_)
            return;
        for (const RECT& c : clip_) {
            RECT part = intersect(surfaceRect, c);
            if (!isEmpty(part))
                f(part);
        }
    }

    // Fills a logical rectangle, clipped.
    void fill(const RECT& logical, COLORREF colour);

    COLORREF textColour = 0x000000;
    COLORREF backgroundColour = 0xFFFFFF;
    int backgroundMode = OPAQUE;
    POINT penPosition{0, 0};

private:
    HGDIOBJ& slotFor(GdiObject& object);
    void deselectAll();

    DcKind kind_;
    Surface* target_ = nullptr;
    POINT origin_{0, 0};
    std::vector<RECT> clip_;
    HGDIOBJ bitmap_ = nullptr;
    HGDIOBJ brush_ = nullptr;
    HGDIOBJ pen_ = nullptr;
    HGDIOBJ font_ = nullptr;
};

HandleTable<DeviceContext>& dcTable();
DeviceContext* findDc(HDC dc);

// A fresh memory DC with the default bitmap, font, pen and brush selected.
HDC createMemoryDC();

// A DC drawing on a surface it does not own, logical (0, 0) at origin, clipped to clip (surface
// coordinates). ReleaseDC and DeleteDC free it; the surface must outlive it.
HDC createSurfaceDC(Surface* surface, POINT origin, const RECT& clip);
// Frees a DC of any kind (false for a bad handle). A window's paint makes and frees a surface DC every
// frame, so a few freed ones are kept to be handed out again, under new handles.
bool destroyDc(HDC dc);
// Replaces a surface DC's clip with disjoint rectangles, e.g. a window's visible parts minus its children.
bool setSurfaceDCClip(HDC dc, const std::vector<RECT>& clip);

// The window manager's maker of DCs for GetDC (client area) and GetWindowDC (whole window) of a window;
// it answers a surface DC, or null for an unknown window.
using WindowDcSource = HDC (*)(HWND window, bool wholeWindow);
void setWindowDcSource(WindowDcSource source);

// Live DCs of every kind: tests compare it to find leaks.
size_t gdiLiveDcCount();

} // namespace platform
