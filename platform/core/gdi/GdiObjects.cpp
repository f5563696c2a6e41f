/*
 * Creates the stock drawing objects once and owns the single handle table that both stock and
 * program-made objects live in. The stock set is built on first use by a function-local static and
 * indexed by the stock-object constants, with the default memory-DC bitmap kept apart. Every stock
 * object is flagged as stock and counted, so gdiLiveObjectCount can subtract them.
 */
#include "GdiObjects.h"

#include "FontEngine.h"

#include <array>

namespace platform {
namespace {

// Indices up to DEFAULT_GUI_FONT fit; any index no stock object is made for stays null in byIndex.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;
constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kDarkGrey = 0x404040;
constexpr COLORREF kWhiteRef = 0xFFFFFF;
constexpr COLORREF kBlackRef = 0x000000;

struct StockObjects {
    std::array<HGDIOBJ, kStockCount> byIndex{};
    HBITMAP defaultBitmap = nullptr;
    size_t count = 0;
};

HGDIOBJ addStock(StockObjects& stock, std::unique_ptr<GdiObject> object) {
    object->stock = true;
    ++stock.count;
    return addGdiObject(std::move(object));
}

StockObjects createStockObjects() {
    StockObjects s;
    auto brush = [&](int index, COLORREF c, bool hollow) {
        s.byIndex[index] = addStock(s, std::make_unique<BrushObject>(c, hollow));
    };
    brush(WHITE_BRUSH, kWhiteRef, false);
    brush(LTGRAY_BRUSH, kLightGrey, false);
    brush(GRAY_BRUSH, kGrey, false);
    brush(DKGRAY_BRUSH, kDarkGrey, false);
    brush(BLACK_BRUSH, kBlackRef, false);
    brush(NULL_BRUSH, kBlackRef, true);
    s.byIndex[WHITE_PEN] = addStock(s, std::make_unique<PenObject>(PS_SOLID, 0, kWhiteRef));
    s.byIndex[BLACK_PEN] = addStock(s, std::make_unique<PenObject>(PS_SOLID, 0, kBlackRef));
    s.byIndex[NULL_PEN] = addStock(s, std::make_unique<PenObject>(PS_NULL, 0, kBlackRef));
    // A zeroed LOGFONTW has height 0, which takes the engine's default size. Its empty face name
    // matches no family, so the default file is used.
    LOGFONTW systemFont{};
    s.byIndex[SYSTEM_FONT] =
        addStock(s, std::make_unique<FontObject>(systemFont, fontEngine().font(systemFont)));
    // Same key as the system font, so both font objects share the one cached sized font.
    s.byIndex[DEFAULT_GUI_FONT] =
        addStock(s, std::make_unique<FontObject>(systemFont, fontEngine().font(systemFont)));
    s.defaultBitmap = static_cast<HBITMAP>(
        addStock(s, std::make_unique<BitmapObject>(Surface::create(1, 1, PixelFormat::Monochrome))));
    return s;
}

StockObjects& stockObjects() {
    // Initialised once on first use; the language makes that initialisation thread-safe.
    static StockObjects stock = createStockObjects();
    return stock;
}

} // namespace

HandleTable<GdiObject>& gdiObjectTable() {
    // Never destroyed: DCs and objects may still be released while the program exits.
    static auto* table = new HandleTable<GdiObject>(HandleKind::GdiObject);
    return *table;
}

HGDIOBJ addGdiObject(std::unique_ptr<GdiObject> object) {
    return reinterpret_cast<HGDIOBJ>(gdiObjectTable().add(std::move(object)));
}

GdiObject* findGdiObject(HGDIOBJ handle) {
    return gdiObjectTable().get(handle);
}

HGDIOBJ stockObject(int index) {
    if (index < 0 || index >= kStockCount)
        return nullptr;
    // Null for an index no stock object was built for.
    return stockObjects().byIndex[index];
}

HBITMAP defaultBitmap() {
    return stockObjects().defaultBitmap;
}

size_t gdiLiveObjectCount() {
    size_t stock = stockObjects().count; // creates them first, so they are never counted as the program's
    return gdiObjectTable().liveCount() - stock;
}

} // namespace platform
