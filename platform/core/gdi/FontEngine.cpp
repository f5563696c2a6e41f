/*
 * Maps a LOGFONTW to one of the DejaVu font files and a pixel size, and caches one FreeType sized
 * font per file, size and height kind. font() works out the file and cache key outside the lock.
 * Under the lock it either answers the cached entry or loads the face, requests the size and
 * stores the result, and later calls with the same key share that pointer. One engine lives for
 * the whole run through fontEngine().
 */
#include "FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>

namespace platform {
namespace {

constexpr int kDefaultCellHeight = 12;
constexpr LONG kBoldWeight = 600;
constexpr int kMaxHeight = 512;
// Anti-aliasing reads better than bitmap-style hinting on the light-on-dark text the game draws.
constexpr bool kMonochromeGlyphs = false;

struct Family {
    const char16_t* name;
    const char* file; // stem of the four style files
};

constexpr Family kFamilies[] = {
    {u"courier new", "DejaVuSansMono"}, {u"courier", "DejaVuSansMono"}, {u"times new roman", "DejaVuSerif"},
    {u"times", "DejaVuSerif"},          {u"serif", "DejaVuSerif"},      {u"monospace", "DejaVuSansMono"},
};
constexpr const char* kDefaultFamily = "DejaVuSansCondensed";

char16_t lowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

// Compares case-insensitively in ASCII and needs both names to end together. For example,
// "Courier" does not match "courier new", and a face name filling all LF_FACESIZE characters
// without a terminator matches only when the table name ends there too.
bool sameFaceName(const WCHAR* faceName, const char16_t* lowerName) {
    size_t i = 0;
    for (; i < LF_FACESIZE && faceName[i] && lowerName[i]; ++i)
        if (lowerAscii(faceName[i]) != lowerName[i])
            return false;
    return (i == LF_FACESIZE || !faceName[i]) && !lowerName[i];
}

std::string fontFile(const LOGFONTW& f) {
    std::string stem = kDefaultFamily;
    for (const Family& family : kFamilies)
        if (sameFaceName(f.lfFaceName, family.name))
            stem = family.file;
    // Only the serif family names its slanted file Italic; the sans families use Oblique.
    const bool serif = stem == "DejaVuSerif";
    const bool bold = f.lfWeight >= kBoldWeight;
    const bool italic = f.lfItalic != 0;
    std::string style;
    if (bold)
        style = "Bold";
    if (italic)
        style += serif ? "Italic" : "Oblique";
    // Example: "Courier New", weight 700, italic gives "DejaVuSansMono-BoldOblique.ttf" in the
    // NOMLET2_FONT_DIR folder, and an unknown upright normal face gives "DejaVuSansCondensed.ttf".
    return std::string(NOMLET2_FONT_DIR) + "/" + stem + (style.empty() ? "" : "-" + style) + ".ttf";
}

} // namespace

FontEngine::FontEngine() {
    if (FT_Init_FreeType(&library_) != 0)
        library_ = nullptr;
}

FontEngine::~FontEngine() {
    // The sized fonts are released first, while the library their faces came from is still open.
    fonts_.clear();
    if (library_)
        FT_Done_FreeType(library_);
}

SizedFont* FontEngine::font(const LOGFONTW& logFont) {
    // Zero counts as a cell height, so lfHeight 0 becomes the key "#cell12", and -12 becomes
    // "#em12".
    const bool cellHeight = logFont.lfHeight >= 0;
    const int pixels = logFont.lfHeight == 0 ? kDefaultCellHeight : std::abs(int(logFont.lfHeight));
    if (!library_ || pixels > kMaxHeight)
        return nullptr;
    const std::string file = fontFile(logFont);
    const std::string key = file + (cellHeight ? "#cell" : "#em") + std::to_string(pixels);

    std::lock_guard lock(mutex_);
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second.get();

    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), 0, &face) != 0)
        return nullptr;
    // FreeType takes the height in 26.6 fixed point, so 12 pixels are requested as 12 << 6 = 768.
    FT_Size_RequestRec request{cellHeight ? FT_SIZE_REQUEST_TYPE_CELL : FT_SIZE_REQUEST_TYPE_NOMINAL, 0,
                               FT_Long(pixels) << 6, 0, 0};
    if (FT_Request_Size(face, &request) != 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    auto sized = std::make_unique<SizedFont>(face, kMonochromeGlyphs, cellHeight ? pixels : 0);
    SizedFont* result = sized.get();
    fonts_.emplace(key, std::move(sized));
    return result;
}

FontEngine& fontEngine() {
    // Never destroyed: font objects borrow its sized fonts until the very end.
    static auto* engine = new FontEngine;
    return *engine;
}

} // namespace platform
