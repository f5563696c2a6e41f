#pragma once
// One font file at one pixel size, with its glyphs rendered once and kept.
//
// Control characters (U+0000 to U+001F and U+007F) measure zero wide and draw nothing; every other
// character draws its glyph, or the font's missing-glyph box.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

namespace platform {

struct Glyph {
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0;               // whole pixels, so measuring and drawing agree exactly
    std::vector<uint8_t> coverage; // width × height, 0..255
};

class SizedFont {
public:
    // Takes ownership of a face already sized; monochrome renders without anti-aliasing. A cell height
    // above 0 is split exactly into ascent and descent, else they come rounded from the face's size.
    SizedFont(FT_Face face, bool monochrome, int cellHeight);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int height() const { return ascent_ + descent_; }

    const Glyph& glyph(char16_t c);
    int advance(char16_t c) { return glyph(c).advance; }
    int measure(const char16_t* text, size_t length);

private:
    Glyph render(char16_t c);

    FT_Face face_;
    bool monochrome_;
    int ascent_;
    int descent_;
    std::unordered_map<char16_t, Glyph> glyphs_;
};

// How many glyphs have been rendered since start: tests check that a drawn glyph is rendered once.
size_t glyphRenderCount();

} // namespace platform
