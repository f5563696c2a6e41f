#pragma once
// The drawing objects behind HBITMAP, HBRUSH, HPEN and HFONT, in one handle table.
//
// An object counts the device contexts it is selected into; DeleteObject refuses while that count is
// not zero, so a DC can never point at freed memory. Stock objects live for the whole run.
// Like the handheld's own, drawing belongs to the window thread: the counts are not locked.

#include "HandleTable.h"
#include "Surface.h"
#include "platform/gdi.h"

#include <memory>

namespace platform {

class SizedFont;

enum class GdiKind { Bitmap, Brush, Pen, Font };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;

    GdiKind kind;
    bool stock = false;
    int selections = 0;
};

struct BitmapObject : GdiObject {
    explicit BitmapObject(std::unique_ptr<Surface> s) : GdiObject(GdiKind::Bitmap), surface(std::move(s)) {}
    std::unique_ptr<Surface> surface;
};

struct BrushObject : GdiObject {
    BrushObject(COLORREF c, bool isHollow) : GdiObject(GdiKind::Brush), colour(c), hollow(isHollow) {}
    COLORREF colour;
    bool hollow;
};

struct PenObject : GdiObject {
    PenObject(int s, int w, COLORREF c) : GdiObject(GdiKind::Pen), style(s), width(w), colour(c) {}
    bool hollow() const { return style == PS_NULL; }
    int style;
    int width;
    COLORREF colour;
};

struct FontObject : GdiObject {
    FontObject(const LOGFONTW& f, SizedFont* s) : GdiObject(GdiKind::Font), logFont(f), face(s) {}
    LOGFONTW logFont;
    SizedFont* face; // shared and cached by the font engine; null when no font file could be loaded
};

HandleTable<GdiObject>& gdiObjectTable();

// Adds an object and answers its handle (null when the table is full).
HGDIOBJ addGdiObject(std::unique_ptr<GdiObject> object);

GdiObject* findGdiObject(HGDIOBJ handle);

template <typename T> T* findGdiObject(HGDIOBJ handle, GdiKind kind) {
    GdiObject* object = findGdiObject(handle);
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}

inline BitmapObject* findBitmap(HGDIOBJ handle) {
    return findGdiObject<BitmapObject>(handle, GdiKind::Bitmap);
}

// The stock object with that index, or null for an unknown index.
HGDIOBJ stockObject(int index);

// The 1×1 monochrome bitmap every fresh memory DC holds.
HBITMAP defaultBitmap();

// Live objects the program created (stock objects not counted): tests compare it to find leaks.
size_t gdiLiveObjectCount();

} // namespace platform
