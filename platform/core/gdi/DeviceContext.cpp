/*
 * Keeps each device context's drawing target, origin, clip and selected objects, and holds the
 * global table of DC handles. Selecting an object moves one selection count from the object it
 * replaces to the new one. Destroying or recycling a DC gives back every count, which is what
 * later lets DeleteObject free those objects. Memory DCs take their target from the bitmap
 * selected into them, while surface DCs get theirs from createSurfaceDC and setSurfaceDCClip.
 * Every new DC passes through addDc to get the stock brush, pen and font, and freed surface DCs
 * wait in a small locked pool for the next createSurfaceDC.
 */
#include "DeviceContext.h"

#include "GdiObjects.h"

#include <algorithm>
#include <mutex>

namespace platform {

DeviceContext::DeviceContext(DcKind kind) : kind_(kind) {}

DeviceContext::~DeviceContext() {
    // Gives back the selection counts this DC holds, so objects it had selected can be deleted
    // afterwards.
    deselectAll();
}

// Deselects everything so the objects can be deleted.
void DeviceContext::deselectAll() {
    // Only slots whose handle still finds a live object lose a count; a null or unknown handle is
    // skipped.
    for (HGDIOBJ handle : {bitmap_, brush_, pen_, font_})
        if (GdiObject* object = findGdiObject(handle))
            --object->selections;
    bitmap_ = brush_ = pen_ = font_ = nullptr;
}

// Restores the same values the header's member initialisers give, while kind_ and the clip
// vector's capacity are kept for reuse.
void DeviceContext::recycle() {
    deselectAll();
    target_ = nullptr;
    origin_ = {0, 0};
    clip_.clear();
    textColour = 0x000000;
    backgroundColour = 0xFFFFFF;
    backgroundMode = OPAQUE;
    penPosition = {0, 0};
}

// The clip never reaches past the surface, whatever the caller worked it out from (a window left over
// from a larger screen, say): drawing trusts it.
void DeviceContext::setTarget(Surface* surface, POINT origin, const std::vector<RECT>& clip) {
    target_ = surface;
    origin_ = origin;
    clip_.assign(clip.begin(), clip.end());
    // Without a surface there are no bounds to cut against, so the clip stays exactly as given.
    if (!surface)
        return;
    // Example: on a 320×240 surface, {300,0,400,50} becomes {300,0,320,50}, and {400,0,500,50}
    // becomes empty and is erased below.
    for (RECT& r : clip_)
        r = intersect(r, surface->bounds());
    clip_.erase(std::remove_if(clip_.begin(), clip_.end(), [](const RECT& r) { return isEmpty(r); }),
                clip_.end());
}

void DeviceContext::setTarget(Surface* surface, POINT origin, const RECT& clip) {
    target_ = surface;
    origin_ = origin;
    // Always leaves exactly one rectangle, even an empty one; forEachClipped then finds no
    // non-empty part. assign reuses the existing capacity.
    clip_.assign(1, surface ? intersect(clip, surface->bounds()) : clip);
}

HGDIOBJ& DeviceContext::slotFor(GdiObject& object) {
    switch (object.kind) {
    case GdiKind::Bitmap:
        return bitmap_;
    case GdiKind::Brush:
        return brush_;
    case GdiKind::Pen:
        return pen_;
    case GdiKind::Font:
        return font_;
    }
    // Reached only for a kind value outside the enumeration.
    return font_;
}

HGDIOBJ DeviceContext::select(HGDIOBJ handle, GdiObject& object) {
    HGDIOBJ& slot = slotFor(object);
    // Reselecting the same handle changes nothing, so its count is not raised twice.
    if (slot == handle)
        return handle;
    if (object.kind == GdiKind::Bitmap) {
        // A bitmap has one place to be drawn through: only memory DCs take one, and only one DC at a time
        // (stock bitmaps excepted).
        if (kind_ != DcKind::Memory || (object.selections > 0 && !object.stock))
            return nullptr;
        // A picture selected for every copy is a hot path of drawing: the clip keeps its storage.
        Surface* surface = static_cast<BitmapObject&>(object).surface.get();
        target_ = surface;
        origin_ = {0, 0};
        clip_.assign(1, surface->bounds());
    }
    // Example: selecting bitmap B into a fresh memory DC drops the default bitmap's count by one,
    // raises B's from 0 to 1 and answers the default bitmap. A second memory DC asking for B is
    // then refused.
    HGDIOBJ previous = slot;
    if (GdiObject* old = findGdiObject(previous))
        --old->selections;
    ++object.selections;
    slot = handle;
    return previous;
}

void DeviceContext::fill(const RECT& logical, COLORREF colour) {
    const uint32_t rgb = rgbFromColorref(colour);
    // Example: with origin (10,20), logical {0,0,5,5} is filled at {10,20,15,25}, split into one
    // call per clip rectangle it meets.
    forEachClipped(toSurface(logical), [&](const RECT& part) { target_->fill(part, rgb); });
}

HGDIOBJ DeviceContext::selected(UINT objectType) const {
    switch (objectType) {
    case OBJ_BITMAP:
        return bitmap_;
    case OBJ_BRUSH:
        return brush_;
    case OBJ_PEN:
        return pen_;
    case OBJ_FONT:
        return font_;
    default:
        // An unknown object type answers null rather than any slot.
        return nullptr;
    }
}

HandleTable<DeviceContext>& dcTable() {
    // Never destroyed, like the object table the DCs release their objects into.
    static auto* table = new HandleTable<DeviceContext>(HandleKind::Dc);
    return *table;
}

DeviceContext* findDc(HDC dc) {
    return dcTable().get(dc);
}

namespace {

constexpr size_t kSpareSurfaceDcs = 4;

struct SpareSurfaceDcs {
    // Reserving the cap means push_back in destroyDc never reallocates while the lock is held.
    SpareSurfaceDcs() { dcs.reserve(kSpareSurfaceDcs); }
    std::mutex mutex;
    std::vector<std::unique_ptr<DeviceContext>> dcs;
};

SpareSurfaceDcs& spareSurfaceDcs() {
    // Never destroyed, like the DC table.
    static auto* spares = new SpareSurfaceDcs;
    return *spares;
}

std::unique_ptr<DeviceContext> takeSurfaceDc() {
    SpareSurfaceDcs& spares = spareSurfaceDcs();
    {
        std::lock_guard lock(spares.mutex);
        // Hands out the most recently freed DC; when none is spare, the lock is released before a
        // new one is allocated.
        if (!spares.dcs.empty()) {
            std::unique_ptr<DeviceContext> dc = std::move(spares.dcs.back());
            spares.dcs.pop_back();
            return dc;
        }
    }
    return std::make_unique<DeviceContext>(DcKind::Surface);
}

HDC addDc(std::unique_ptr<DeviceContext> dc) {
    DeviceContext& context = *dc;
    // Every new DC starts with the stock white brush, black pen and system font; a memory DC
    // already holds the default bitmap by the time it gets here.
    for (int stock : {WHITE_BRUSH, BLACK_PEN, SYSTEM_FONT})
        context.select(stockObject(stock), *findGdiObject(stockObject(stock)));
    return reinterpret_cast<HDC>(dcTable().add(std::move(dc)));
}

} // namespace

HDC createMemoryDC() {
    auto dc = std::make_unique<DeviceContext>(DcKind::Memory);
    // Selecting the default bitmap also points the target at its 1×1 surface, so a fresh memory DC
    // has somewhere to draw.
    dc->select(defaultBitmap(), *findGdiObject(defaultBitmap()));
    return addDc(std::move(dc));
}

HDC createSurfaceDC(Surface* surface, POINT origin, const RECT& clip) {
    if (!surface)
        return nullptr;
    std::unique_ptr<DeviceContext> dc = takeSurfaceDc();
    dc->setTarget(surface, origin, intersect(clip, surface->bounds()));
    return addDc(std::move(dc));
}

bool destroyDc(HDC handle) {
    // Removing from the table first means the handle stops resolving before the DC is reset or
    // pooled.
    std::unique_ptr<DeviceContext> dc = dcTable().remove(handle);
    if (!dc)
        return false;
    // A memory DC is destroyed as it leaves scope here, and its destructor gives back its
    // selections.
    if (dc->kind() != DcKind::Surface)
        return true;
    dc->recycle();
    SpareSurfaceDcs& spares = spareSurfaceDcs();
    std::lock_guard lock(spares.mutex);
    // dc was declared before the lock, so a DC the full pool does not keep is destroyed after the
    // lock is released.
    if (spares.dcs.size() < kSpareSurfaceDcs)
        spares.dcs.push_back(std::move(dc));
    return true;
}

bool setSurfaceDCClip(HDC handle, const std::vector<RECT>& clip) {
    DeviceContext* dc = findDc(handle);
    // A memory DC's clip follows its selected bitmap, so only surface DCs accept a new clip. Their
    // target and origin stay unchanged.
    if (!dc || dc->kind() != DcKind::Surface)
        return false;
    std::vector<RECT> kept(clip);
    for (RECT& r : kept)
        r = intersect(r, dc->target()->bounds());
    dc->setTarget(dc->target(), dc->origin(), kept);
    return true;
}

size_t gdiLiveDcCount() {
    return dcTable().liveCount();
}

} // namespace platform
