// Bitmaps, pixels and block transfers.

#include "BitmapLoader.h"
#include "DeviceContext.h"
#include "GdiObjects.h"
#include "Rasteriser.h"
#include "ResourceStore.h"

#include <algorithm>

using namespace platform;

namespace {

// The resource type number under which bitmaps are stored.
constexpr uint32_t kBitmapResourceType = 2;

// A null surface from Surface::create is reported as out of memory.
HBITMAP addBitmap(std::unique_ptr<Surface> surface) {
    if (!surface) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return static_cast<HBITMAP>(addGdiObject(std::make_unique<BitmapObject>(std::move(surface))));
}

// Monochrome rows padded to 16-bit words, most significant bit first, 1 = white.
void copyMonochromeBits(Surface& s, const uint8_t* bits) {
    // Example: a row 20 pixels wide takes (20 + 15) / 16 = 2 words, or 4 bytes; pixel x is bit 7 -
    // x % 8 of byte x / 8.
    const size_t stride = ((size_t(s.width()) + 15) / 16) * 2;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.row(y)[x] = (bits[y * stride + x / 8] >> (7 - x % 8)) & 1 ? kWhite : kBlack;
}

// The area of a DC's surface it may read from: everything it may draw on.
RECT readableArea(const DeviceContext& dc) {
    // The box around all clip rectangles, so gaps between them count as readable; it is empty when
    // there is no clip.
    RECT area{0, 0, 0, 0};
    for (const RECT& r : dc.clip())
        area = isEmpty(area) ? r
                             : RECT{std::min(area.left, r.left), std::min(area.top, r.top),
                                    std::max(area.right, r.right), std::max(area.bottom, r.bottom)};
    return area;
}

// The pixel under a logical point, or null outside what the DC may draw on.
const uint32_t* pixelAt(const DeviceContext& dc, int x, int y) {
    const Surface* s = dc.target();
    if (!s)
        return nullptr;
    // The point passes through the DC's mapping as a 1 by 1 rectangle, and the pixel counts only
    // if it touches a clip rectangle.
    const RECT p = dc.toSurface(rectAt(x, y, 1, 1));
    for (const RECT& c : dc.clip())
        if (!isEmpty(intersect(p, c)))
            return s->row(p.top) + p.left;
    return nullptr;
}

} // namespace

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
    // Bitmaps are kept by number only; id 0 names none.
    const uintptr_t id = reinterpret_cast<uintptr_t>(name);
    // A string name, or id 0, fails without a search; the instance is never used.
    if (!IS_INTRESOURCE(name) || id == 0) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry* entry = findResourceEntry(kBitmapResourceType, nullptr, uint32_t(id));
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    auto surface = decodeBitmapResource(entry->data, entry->size);
    if (!surface) {
        // A resource that does not decode reports ERROR_INVALID_PARAMETER rather than a missing
        // resource.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return addBitmap(std::move(surface));
}

// A bitmap compatible with a memory DC takes the format of the bitmap selected in it; with any other DC it
// is colour.
HBITMAP CreateCompatibleBitmap(HDC handle, int width, int height) {
    DeviceContext* dc = findDc(handle);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Example: a memory DC holding a monochrome bitmap yields a monochrome bitmap, while a memory
    // DC with no bitmap, or a window DC, yields colour.
    const bool monochrome = dc->kind() == DcKind::Memory && dc->target() && dc->target()->monochrome();
    return addBitmap(
        Surface::create(width, height, monochrome ? PixelFormat::Monochrome : PixelFormat::Colour));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, LPCVOID bits) {
    constexpr UINT kColourBits = 32;
    // Only one plane at 1 or 32 bits per pixel can be made.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != kColourBits)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto surface =
        Surface::create(width, height, bitsPerPixel == 1 ? PixelFormat::Monochrome : PixelFormat::Colour);
    // Without bits the surface is left as Surface::create made it. With 32-bit bits, rows are read
    // unpadded, width pixels each, and masked with kWhite.
    if (surface && bits) {
        if (bitsPerPixel == 1)
            copyMonochromeBits(*surface, static_cast<const uint8_t*>(bits));
        else
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    surface->row(y)[x] = static_cast<const uint32_t*>(bits)[size_t(y) * width + x] & kWhite;
    }
    return addBitmap(std::move(surface));
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = findDc(handle);
    const uint32_t* p = dc ? pixelAt(*dc, x, y) : nullptr;
    return p ? colorrefFromRgb(*p) : CLR_INVALID;
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF colour) {
    DeviceContext* dc = findDc(handle);
    uint32_t* p = dc ? const_cast<uint32_t*>(pixelAt(*dc, x, y)) : nullptr;
    if (!p)
        return CLR_INVALID;
    *p = dc->target()->native(rgbFromColorref(colour));
    return colorrefFromRgb(*p);
}

// Pixels whose source lies outside the source's surface are left as they are.
BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
            DWORD rop) {
    DeviceContext* dest = findDc(destHandle);
    if (!dest || !ropIsSupported(rop)) {
        SetLastError(dest ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Surface* destSurface = dest->target();
    // Nothing to draw counts as success.
    if (width <= 0 || height <= 0 || !destSurface)
        return TRUE;
    const RECT destRect = dest->toSurface(rectAt(x, y, width, height));
    // Destination-only rops never look up or check the source DC.
    if (!ropUsesSource(rop)) {
        dest->forEachClipped(destRect,
                             [&](const RECT& part) { applyDestinationRop(*destSurface, part, rop); });
        return TRUE;
    }

    DeviceContext* source = findDc(sourceHandle);
    if (!source || !source->target()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const RECT sourceRect = source->toSurface(rectAt(sourceX, sourceY, width, height));
    // Only source pixels the source DC may read are copied, so the rest of the destination keeps
    // its pixels.
    const RECT readable = intersect(sourceRect, readableArea(*source));
    // Example: copying source x 0 to destination x 10 gives dx 10; a readable source span from 0
    // to 5 becomes destination 10 to 15, and each destination part reads back from part.left - dx.
    const int dx = destRect.left - sourceRect.left;
    const int dy = destRect.top - sourceRect.top;
    // The source's background colour and the destination's text and background colours are passed
    // to blit along with the rop.
    const BlitColours colours{rgbFromColorref(source->backgroundColour), rgbFromColorref(dest->textColour),
                              rgbFromColorref(dest->backgroundColour)};
    dest->forEachClipped(offset(readable, dx, dy), [&](const RECT& part) {
        blit(*destSurface, part, *source->target(), part.left - dx, part.top - dy, colours, rop);
    });
    return TRUE;
}
