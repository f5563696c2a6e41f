/*
 * Region arithmetic for RectList: subtract cuts a rectangle out of every member, intersect clips
 * every member in place, and bounds folds them into one box.
 */
#include "RectOps.h"

namespace platform {

void RectList::subtract(const RECT& cut) {
    if (rectIsEmpty(cut))
        return;
    std::vector<RECT>& kept = spare_;
    kept.clear();
    for (const RECT& r : rects_) {
        RECT overlap = rectIntersection(r, cut);
        if (rectIsEmpty(overlap)) {
            kept.push_back(r);
            continue;
        }
        // Up to four bands around the overlap: above, below, left and right of it.
        RECT pieces[] = {{r.left, r.top, r.right, overlap.top},
                         {r.left, overlap.bottom, r.right, r.bottom},
                         {r.left, overlap.top, overlap.left, overlap.bottom},
                         {overlap.right, overlap.top, r.right, overlap.bottom}};
        // Above and below take the full width, left and right only the overlap's rows, so the
        // pieces stay disjoint: {0,0,10,10} minus {3,3,6,6} gives {0,0,10,3}, {0,6,10,10},
        // {0,3,3,6} and {6,3,10,6}.
        for (const RECT& piece : pieces)
            if (!rectIsEmpty(piece))
                kept.push_back(piece);
    }
    // The old set becomes spare_ for the next call.
    rects_.swap(kept);
}

void RectList::intersect(const RECT& clip) {
    size_t kept = 0;
    for (const RECT& r : rects_) {
        RECT overlap = rectIntersection(r, clip);
        // kept never passes the index being read, so writing in place overwrites no unread
        // rectangle.
        if (!rectIsEmpty(overlap))
            rects_[kept++] = overlap;
    }
    rects_.resize(kept);
}

RECT RectList::bounds() const {
    // An empty list answers {0,0,0,0}.
    RECT b{};
    for (const RECT& r : rects_)
        b = rectUnion(b, r);
    return b;
}

} // namespace platform
