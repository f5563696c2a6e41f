// Filled rectangles, outlines, lines and the push-button bevel.

#include "DeviceContext.h"
#include "GdiObjects.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

using namespace platform;

namespace {

// Classic button greys as COLORREF values; each of these colours has equal channels, so byte order
// does not matter.
constexpr COLORREF kButtonFace = 0xC0C0C0;
constexpr COLORREF kButtonHighlight = 0xFFFFFF;
constexpr COLORREF kButtonShadow = 0x808080;
constexpr COLORREF kButtonDarkShadow = 0x000000;

// Null for no selection, a handle that is not a brush, or a hollow brush, so callers simply skip
// the fill.
BrushObject* selectedBrush(const DeviceContext& dc) {
    BrushObject* brush = findGdiObject<BrushObject>(dc.selected(OBJ_BRUSH), GdiKind::Brush);
    return brush && !brush->hollow ? brush : nullptr;
}

// Null for no selection, a non-pen handle, or a hollow pen; callers then draw no outline.
PenObject* selectedPen(const DeviceContext& dc) {
    PenObject* pen = findGdiObject<PenObject>(dc.selected(OBJ_PEN), GdiKind::Pen);
    return pen && !pen->hollow() ? pen : nullptr;
}

// A frame of the given thickness just inside r.
void frame(DeviceContext& dc, const RECT& r, int thickness, COLORREF colour) {
    // The min/max bounds keep each strip inside r even when thickness exceeds half its size. The
    // strips then overlap instead of spilling out.
    dc.fill({r.left, r.top, r.right, std::min(r.bottom, r.top + thickness)}, colour);
    dc.fill({r.left, std::max(r.top, r.bottom - thickness), r.right, r.bottom}, colour);
    dc.fill({r.left, r.top, std::min(r.right, r.left + thickness), r.bottom}, colour);
    dc.fill({std::max(r.left, r.right - thickness), r.top, r.right, r.bottom}, colour);
}

// One-pixel edges: light along the top and left, dark along the bottom and right.
void bevel(DeviceContext& dc, const RECT& r, COLORREF light, COLORREF dark) {
    // The light edges stop one pixel short of the right and bottom, so the dark edges own the
    // top-right and bottom-left corners.
    dc.fill({r.left, r.top, r.right - 1, r.top + 1}, light);
    dc.fill({r.left, r.top, r.left + 1, r.bottom - 1}, light);
    dc.fill({r.left, r.bottom - 1, r.right, r.bottom}, dark);
    dc.fill({r.right - 1, r.top, r.right, r.bottom}, dark);
}

POINT clampedPoint(int x, int y) {
    // Clamping keeps coordinates within ±kCoordinateLimit, so the +1 and difference arithmetic in
    // drawLine cannot overflow.
    const RECT r = clampedRect(x, y, x, y);
    return {r.left, r.top};
}

void plot(DeviceContext& dc, int x, int y, COLORREF colour) {
    dc.fill(rectAt(x, y, 1, 1), colour);
}

// Every pixel from `from` towards `to`, the last one excluded.
void drawLine(DeviceContext& dc, POINT from, POINT to, COLORREF colour) {
    if (from.y == to.y) {
        // Excludes the end pixel in either direction. 5→10 fills x 5..9, while 10→5 gives {6, 11}
        // and fills x 10..6.
        dc.fill({std::min(from.x, to.x + 1), from.y, std::max(from.x + 1, to.x), from.y + 1}, colour);
        return;
    }
    if (from.x == to.x) {
        dc.fill({from.x, std::min(from.y, to.y + 1), from.x + 1, std::max(from.y + 1, to.y)}, colour);
        return;
    }
    // This is Bresenham's error-term walk, done in 64 bits because clamped endpoints can be 2^30
    // apart. dy is kept negative, and each step moves x when 2·error ≥ dy and y when 2·error ≤ dx.
    const int64_t dx = std::abs(int64_t(to.x) - from.x), dy = -std::abs(int64_t(to.y) - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    int64_t error = dx + dy;
    // The loop stops on reaching `to` without plotting it, so consecutive LineTo calls do not draw
    // the joint twice.
    for (POINT p = from; p.x != to.x || p.y != to.y;) {
        plot(dc, p.x, p.y, colour);
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
}

} // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = findDc(handle);
    BrushObject* brush = findGdiObject<BrushObject>(brushHandle, GdiKind::Brush);
    // Fails for an unknown DC, a null rect, or a handle that is not a brush.
    if (!dc || !rect || !brush)
        return 0;
    // A hollow brush still reports success but draws nothing.
    if (!brush->hollow)
        dc->fill(*rect, brush->colour);
    return 1;
}

// The outline takes the pen's width inside [left, right) × [top, bottom). Without a pen the interior
// loses its right column and bottom row, as on the handheld.
BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = findDc(handle);
    if (!dc)
        return FALSE;
    // Swapping lets a rectangle given with reversed corners draw the same as the ordered one.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    RECT r = clampedRect(left, top, right, bottom);
    PenObject* pen = selectedPen(*dc);
    int inset = 0;
    if (pen) {
        // A zero-width pen still draws one pixel. For example, with (0,0,10,10) and width 2, the
        // frame covers rows and columns 0–1 and 8–9, and the brush fills {2,2,8,8}.
        inset = std::max(1, pen->width);
        frame(*dc, r, inset, pen->colour);
    } else {
        r = {r.left, r.top, r.right - 1, r.bottom - 1};
    }
    if (BrushObject* brush = selectedBrush(*dc))
        dc->fill({r.left + inset, r.top + inset, r.right - inset, r.bottom - inset}, brush->colour);
    return TRUE;
}

BOOL MoveToEx(HDC handle, int x, int y, POINT* previous) {
    DeviceContext* dc = findDc(handle);
    if (!dc)
        return FALSE;
    // The previous position is reported as stored, which means already clamped.
    if (previous)
        *previous = dc->penPosition;
    dc->penPosition = clampedPoint(x, y);
    return TRUE;
}

// Lines are one pixel wide whatever the pen's width.
BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = findDc(handle);
    if (!dc)
        return FALSE;
    const POINT to = clampedPoint(x, y);
    // A missing or hollow pen draws nothing, but the pen position still moves to the end point.
    if (PenObject* pen = selectedPen(*dc))
        drawLine(*dc, dc->penPosition, to, pen->colour);
    dc->penPosition = to;
    return TRUE;
}

BOOL DrawFrameControl(HDC handle, LPRECT rect, UINT type, UINT state) {
    DeviceContext* dc = findDc(handle);
    // Only push buttons are drawn; any other type or state fails without touching the DC.
    if (!dc || !rect || type != DFC_BUTTON || !(state & DFCS_BUTTONPUSH))
        return FALSE;
    const RECT r = clampedRect(rect->left, rect->top, rect->right, rect->bottom);
    dc->fill(r, kButtonFace);
    if (state & DFCS_PUSHED) {
        // A pushed button gets a single sunken bevel: shadow at the top and left, highlight at the
        // bottom and right.
        bevel(*dc, r, kButtonShadow, kButtonHighlight);
    } else {
        bevel(*dc, r, kButtonHighlight, kButtonDarkShadow);
        // The inner light edge is drawn in the face colour, so only the inner shadow shows inside
        // the outer bevel.
        bevel(*dc, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kButtonFace, kButtonShadow);
    }
    return TRUE;
}
