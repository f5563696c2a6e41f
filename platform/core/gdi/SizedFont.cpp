/*
 * Renders glyphs from an owned FreeType face into 8-bit coverage maps and caches them per
 * character. glyph looks a character up and renders it only on a miss, and advance and measure
 * both go through glyph. As a result, each character is rendered at most once per SizedFont, even
 * when rendering fails. The constructor takes ascent and descent from the sized metrics, or splits
 * a given cell height by the face's design ascender and descender.
 */
#include "SizedFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <atomic>

namespace platform {
namespace {

std::atomic<size_t> renderCount{0};

int roundedPixels(FT_Pos value26_6) {
    // 26.6 fixed point: adding 32 before shifting rounds half up, so 1000 (15.625 px) becomes 16.
    return int((value26_6 + 32) >> 6);
}

bool isControl(char16_t c) {
    return c < 0x20 || c == 0x7F;
}

} // namespace

size_t glyphRenderCount() {
    return renderCount.load();
}

SizedFont::SizedFont(FT_Face face, bool monochrome, int cellHeight)
    : face_(face), monochrome_(monochrome), ascent_(roundedPixels(face->size->metrics.ascender)),
      descent_(roundedPixels(-face->size->metrics.descender)) {
    const long units = long(face->ascender) - long(face->descender);
    if (cellHeight > 0 && units > 0) {
        // Rounded proportional split. Cell 16 with ascender 800 and descender −200 gives (12800 +
        // 500) / 1000 = 13 ascent and 3 descent.
        ascent_ = int((long(cellHeight) * face->ascender + units / 2) / units);
        descent_ = cellHeight - ascent_;
    }
}

SizedFont::~SizedFont() {
    FT_Done_Face(face_);
}

const Glyph& SizedFont::glyph(char16_t c) {
    auto found = glyphs_.find(c);
    if (found != glyphs_.end())
        return found->second;
    // A failed or control-character render is cached too, as an empty glyph.
    return glyphs_.emplace(c, render(c)).first->second;
}

int SizedFont::measure(const char16_t* text, size_t length) {
    int width = 0;
    for (size_t i = 0; i < length; ++i)
        width += advance(text[i]);
    return width;
}

Glyph SizedFont::render(char16_t c) {
    Glyph g;
    if (isControl(c))
        return g;
    // Monochrome fonts hint for 1-bit output so stems land on whole pixels.
    const FT_Int32 target = monochrome_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Glyph(face_, FT_Get_Char_Index(face_, c), FT_LOAD_DEFAULT | target) != 0)
        return g;
    FT_GlyphSlot slot = face_->glyph;
    // The advance is taken before rendering, so a glyph whose rendering fails still advances the
    // pen.
    g.advance = roundedPixels(slot->advance.x);
    if (FT_Render_Glyph(slot, monochrome_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return g;
    // Counted only after a successful render.
    ++renderCount;

    const FT_Bitmap& bitmap = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bitmap.width);
    g.height = int(bitmap.rows);
    g.coverage.resize(size_t(g.width) * size_t(g.height));
    for (int y = 0; y < g.height; ++y) {
        const unsigned char* src = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
        uint8_t* dst = g.coverage.data() + size_t(y) * size_t(g.width);
        for (int x = 0; x < g.width; ++x)
            dst[x] = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1) * 0xFF
                                                             : src[x];
    }
    return g;
}

} // namespace platform
