// Selecting, describing and deleting drawing objects; brushes, pens and fonts.

#include "DeviceContext.h"
#include "FontEngine.h"
#include "GdiObjects.h"

#include <algorithm>
#include <cstring>

using namespace platform;

namespace {

constexpr WORD kColourBitsPerPixel = 32;
constexpr int kMaxPenWidth = 64;

// Without a buffer, answers the full size needed. A size of zero or less copies nothing, and
// otherwise at most size bytes are copied.
int copyOut(const void* source, size_t sourceSize, int size, void* buffer) {
    if (!buffer)
        return int(sourceSize);
    if (size <= 0)
        return 0;
    size_t n = std::min(size_t(size), sourceSize);
    std::memcpy(buffer, source, n);
    return int(n);
}

BITMAP describe(const Surface& s) {
    BITMAP bm{};
    bm.bmWidth = s.width();
    bm.bmHeight = s.height();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = s.monochrome() ? 1 : kColourBitsPerPixel;
    // Rows of whole 16-bit words, as the handheld's bitmaps have.
    bm.bmWidthBytes = ((s.width() * bm.bmBitsPixel + 15) / 16) * 2;
    return bm;
}

} // namespace

HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle) {
    DeviceContext* dc = findDc(handle);
    GdiObject* object = findGdiObject(objectHandle);
    if (!dc || !object)
        return nullptr;
    // Null for a bad handle, or when select refuses a bitmap.
    return dc->select(objectHandle, *object);
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    DeviceContext* dc = findDc(handle);
    return dc ? dc->selected(type) : nullptr;
}

HGDIOBJ GetStockObject(int index) {
    return stockObject(index);
}

DWORD GetObjectType(HGDIOBJ handle) {
    // DC handles are checked before drawing objects, so memory DCs report OBJ_MEMDC and surface
    // DCs OBJ_DC.
    if (DeviceContext* dc = findDc(static_cast<HDC>(handle)))
        return dc->kind() == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    GdiObject* object = findGdiObject(handle);
    if (!object)
        return 0;
    switch (object->kind) {
    case GdiKind::Bitmap:
        return OBJ_BITMAP;
    case GdiKind::Brush:
        return OBJ_BRUSH;
    case GdiKind::Pen:
        return OBJ_PEN;
    case GdiKind::Font:
        return OBJ_FONT;
    }
    return 0;
}

// Copies min(size, the structure's size) bytes; answers the bytes copied, or the size needed without a
// buffer.
int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    GdiObject* object = findGdiObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case GdiKind::Bitmap: {
        BITMAP bm = describe(*static_cast<BitmapObject*>(object)->surface);
        return copyOut(&bm, sizeof bm, size, buffer);
    }
    case GdiKind::Brush: {
        auto* brush = static_cast<BrushObject*>(object);
        LOGBRUSH lb{brush->hollow ? UINT(BS_NULL) : UINT(BS_SOLID), brush->colour, 0};
        return copyOut(&lb, sizeof lb, size, buffer);
    }
    case GdiKind::Pen: {
        auto* pen = static_cast<PenObject*>(object);
        LOGPEN lp{UINT(pen->style), {pen->width, 0}, pen->colour};
        return copyOut(&lp, sizeof lp, size, buffer);
    }
    case GdiKind::Font:
        return copyOut(&static_cast<FontObject*>(object)->logFont, sizeof(LOGFONTW), size, buffer);
    }
    return 0;
}

// An object still selected into a DC is refused and kept, so no DC is ever left drawing with freed memory.
BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = findGdiObject(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Stock objects report success but stay in the table.
    if (object->stock)
        return TRUE;
    if (object->selections > 0)
        return FALSE;
    gdiObjectTable().remove(handle);
    return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    // Masking drops the top byte of the COLORREF, keeping only red, green and blue.
    return static_cast<HBRUSH>(addGdiObject(std::make_unique<BrushObject>(colour & 0xFFFFFF, false)));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    // Only solid and null pens are supported, with widths from 0 to 64.
    if ((style != PS_SOLID && style != PS_NULL) || width < 0 || width > kMaxPenWidth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HPEN>(addGdiObject(std::make_unique<PenObject>(style, width, colour & 0xFFFFFF)));
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
    if (!logFont) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    SizedFont* face = fontEngine().font(*logFont);
    // When no font file can be loaded, no handle is made and no error code is set.
    if (!face)
        return nullptr;
    return static_cast<HFONT>(addGdiObject(std::make_unique<FontObject>(*logFont, face)));
}
