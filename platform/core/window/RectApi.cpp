// Rectangle helpers.

#include "RectOps.h"
#include "platform/window.h"

using namespace platform;

// Win32 rectangle calls over the RectOps helpers: a null pointer makes each one answer FALSE and
// write nothing, except IsRectEmpty, which answers TRUE.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dest, const RECT* source) {
    if (!dest || !source)
        return FALSE;
    *dest = *source;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
    return !rect || rectIsEmpty(*rect);
}

// Right and bottom edges lie outside, so {0,0,10,10} holds (9,9) but not (10,5).
BOOL PtInRect(const RECT* rect, POINT point) {
    return rect && rectContains(*rect, point.x, point.y);
}

BOOL IntersectRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b)
        return FALSE;
    *dest = rectIntersection(*a, *b);
    return !rectIsEmpty(*dest);
}

BOOL UnionRect(LPRECT dest, const RECT* a, const RECT* b) {
    if (!dest || !a || !b)
        return FALSE;
    *dest = rectUnion(*a, *b);
    return !rectIsEmpty(*dest);
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    *rect = rectOffset(*rect, dx, dy);
    return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    *rect = RECT{rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy};
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && rectEquals(*a, *b);
}
