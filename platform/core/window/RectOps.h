#pragma once
// Rectangle arithmetic the window manager shares: right and bottom edges lie outside a rectangle.

#include "platform/types.h"

#include <vector>

namespace platform {

inline bool rectIsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT rectIntersection(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return rectIsEmpty(r) ? RECT{} : r;
}

// The bounding rectangle of both; an empty rectangle adds nothing.
inline RECT rectUnion(const RECT& a, const RECT& b) {
    if (rectIsEmpty(a))
        return rectIsEmpty(b) ? RECT{} : b;
    if (rectIsEmpty(b))
        return a;
    return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

inline RECT rectOffset(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

inline bool rectContains(const RECT& r, LONG x, LONG y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

inline bool rectEquals(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A set of disjoint rectangles: what remains of an area once the windows above it are cut out.
class RectList {
public:
    RectList() = default;
    explicit RectList(const RECT& r) {
        if (!rectIsEmpty(r))
            rects_.push_back(r);
    }

    // Start over with one rectangle (or none), keeping the storage.
    void reset(const RECT& r) {
        rects_.clear();
        if (!rectIsEmpty(r))
            rects_.push_back(r);
    }
    void clear() { rects_.clear(); }
    void subtract(const RECT& cut);
    void intersect(const RECT& clip);
    bool empty() const { return rects_.empty(); }
    RECT bounds() const;
    const std::vector<RECT>& rects() const { return rects_; }

private:
    std::vector<RECT> rects_;
    // Where subtract builds the new set; swapped with rects_, so a list in reuse stops allocating.
    std::vector<RECT> spare_;
};

} // namespace platform
