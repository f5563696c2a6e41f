#pragma once
// A list of equally sized images, copied in from bitmaps and drawn opaque. Masks are not kept: every
// image is drawn whole, as the lists the program makes (without ILC_MASK) are.

#include "DeviceContext.h"
#include "HandleTable.h"
#include "Surface.h"

#include <memory>
#include <vector>

namespace platform {

class ImageList {
public:
    // Null for sizes no surface can hold.
    static std::unique_ptr<ImageList> create(int cx, int cy, int initial);

    // Appends one image per cx-wide column of the bitmap (at least one; a narrower or shorter bitmap
    // leaves the rest of its image black) and answers the index of the first, or -1.
    int add(const Surface& bitmap);
    // Copies the image to (x, y) of the DC, clipped; false for an index out of range.
    bool draw(int index, DeviceContext& dc, int x, int y) const;
    int count() const { return int(images_.size()); }

private:
    ImageList(int cx, int cy) : cx_(cx), cy_(cy) {}

    int cx_;
    int cy_;
    std::vector<std::unique_ptr<Surface>> images_;
};

HandleTable<ImageList>& imageListTable();

} // namespace platform
