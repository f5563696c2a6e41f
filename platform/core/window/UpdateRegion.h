#pragma once
// The part of a window's client area that waits for a paint, kept as one bounding rectangle.
// The game copies exactly the painted rectangle from its back buffer, so a bounding rectangle
// paints a little more than asked but never less.

#include "platform/types.h"

namespace platform {

class UpdateRegion {
public:
    // Adds r (already clipped to the client area); an empty r adds nothing, not even the erase request.
    void add(const RECT& r, bool erase);
    // Removes r where the remainder is still a rectangle; a hole in the middle keeps the whole.
    void remove(const RECT& r);
    void clear();
    // Keeps only what lies inside the client area after a resize.
    void clip(const RECT& client);

    bool empty() const;
    const RECT& bounds() const { return bounds_; }
    // The erase request sticks until the next paint takes it.
    bool erase() const { return erase_; }

private:
    RECT bounds_{};
    bool erase_ = false;
};

} // namespace platform
