/*
 * Stores fixed-size colour images cut from bitmaps and draws them through a device context's clip,
 * behind HIMAGELIST handles. add slices a bitmap into cx-wide columns, copying each into its own
 * new surface. draw maps the destination to surface coordinates and blits each clipped part. The
 * ImageList_ calls look up the list, bitmap or DC behind each handle and answer failure for any
 * they cannot find.
 */
#include "ImageList.h"

#include "GdiObjects.h"
#include "Rasteriser.h"

#include <algorithm>

namespace platform {

std::unique_ptr<ImageList> ImageList::create(int cx, int cy, int initial) {
    if (!Surface::sizeIsValid(cx, cy))
        return nullptr;
    std::unique_ptr<ImageList> list(new ImageList(cx, cy));
    constexpr int kMaxReserve = 1024;
    // The clamp keeps a negative or very large initial count from reserving more than 1024 slots.
    list->images_.reserve(size_t(std::clamp(initial, 0, kMaxReserve)));
    return list;
}

int ImageList::add(const Surface& bitmap) {
    // Example: a 48-wide bitmap with cx 16 gives 3 images; a 10-wide one still gives 1.
    const int columns = std::max(1, bitmap.width() / cx_);
    const int first = count();
    for (int column = 0; column < columns; ++column) {
        auto image = Surface::create(cx_, cy_, PixelFormat::Colour);
        if (!image)
            return -1;
        // For column 2 with cx 16, the bounds shift to start at -32, the part is
        // {0,0,16,min(height,cy)}, and the source x is 0 + 32.
        const RECT part = intersect({0, 0, cx_, cy_}, offset(bitmap.bounds(), -column * cx_, 0));
        // Black and white pixels of a monochrome bitmap are already the colours they stand for.
        const BlitColours colours{kWhite, kBlack, kWhite};
        if (!isEmpty(part))
            blit(*image, part, bitmap, part.left + column * cx_, part.top, colours, SRCCOPY);
        images_.push_back(std::move(image));
    }
    return first;
}

bool ImageList::draw(int index, DeviceContext& dc, int x, int y) const {
    if (index < 0 || index >= count())
        return false;
    Surface* target = dc.target();
    // A DC with no target has no pixels, so nothing is drawn, yet the call still counts as done.
    if (!target)
        return true;
    const Surface& image = *images_[size_t(index)];
    const RECT destRect = dc.toSurface(rectAt(x, y, cx_, cy_));
    const BlitColours colours{kWhite, rgbFromColorref(dc.textColour), rgbFromColorref(dc.backgroundColour)};
    dc.forEachClipped(destRect, [&](const RECT& part) {
        // Subtracting destRect's corner maps a clipped part back into the image. For example,
        // destRect {10,10,26,26} clipped to {15,10,26,26} reads from image x 5.
        blit(*target, part, image, part.left - destRect.left, part.top - destRect.top, colours, SRCCOPY);
    });
    return true;
}

HandleTable<ImageList>& imageListTable() {
    static auto* table = new HandleTable<ImageList>(HandleKind::ImageList);
    return *table;
}

} // namespace platform

using namespace platform;

HIMAGELIST ImageList_Create(int cx, int cy, UINT, int initial, int) {
    auto list = ImageList::create(cx, cy, initial);
    // The flags and growth parameters are ignored.
    return list ? reinterpret_cast<HIMAGELIST>(imageListTable().add(std::move(list))) : nullptr;
}

// The mask is ignored: lists keep no masks.
int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP) {
    ImageList* list = imageListTable().get(handle);
    BitmapObject* bitmap = findBitmap(image);
    return list && bitmap ? list->add(*bitmap->surface) : -1;
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC dcHandle, int x, int y, UINT) {
    ImageList* list = imageListTable().get(handle);
    DeviceContext* dc = findDc(dcHandle);
    return list && dc && list->draw(index, *dc, x, y);
}

int ImageList_GetImageCount(HIMAGELIST handle) {
    ImageList* list = imageListTable().get(handle);
    return list ? list->count() : 0;
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
    // The removed list is freed as the pointer returned by remove goes out of scope.
    return imageListTable().remove(handle) != nullptr;
}
