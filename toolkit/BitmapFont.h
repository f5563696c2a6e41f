#pragma once
// Characters 0 to 127 of a platform font rendered once into the cells of an image list; text is
// drawn by copying cells, so nothing is laid out while a screen paints.

#include "platform/platform.h"

class BitmapFont {
public:
    static constexpr int kGlyphCount = 128;

    // Alignments of drawTextAligned.
    enum Alignment : int32_t {
        AlignLeft = 0,
        AlignRight = 1,
        AlignCentre = 2,
    };

    // An empty font: no image list, every size 0.
    BitmapFont() = default;
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;
    virtual ~BitmapFont();

    // Draws one glyph's whole cell at (x, y); 0 for characters of 128 and above or an empty font.
    virtual int drawGlyph(HDC dc, uint32_t character, int32_t x, int32_t y);

    // Back to an empty font. True.
    bool reset();
    // Renders the 128 glyphs (the old ones go first); true when all were rendered. A failed build
    // keeps at most the glyph sizes and draws nothing.
    bool build(LPCWSTR faceName, int32_t height, COLORREF textColour, COLORREF backgroundColour,
               int32_t weight, uint8_t italic, uint8_t underline, uint8_t strikeOut);

    // {0, 0} for characters of 128 and above.
    void glyphSize(uint32_t character, SIZE* size) const;
    // The largest width and the largest height over all glyphs; {0, 0} for an empty font.
    void maxGlyphSize(SIZE* size) const;
    // Draws (or only measures) a zero-terminated text from (x, y) and answers its advance; characters
    // of 128 and above are skipped without a gap.
    int32_t drawText(LPCWSTR text, HDC dc, int32_t x, int32_t y, bool measureOnly);
    // Draws the text aligned in width (an Alignment; any other value draws left-aligned) and answers
    // its advance. A text at least as wide as width starts at x. The height is not used.
    int32_t drawTextAligned(LPCWSTR text, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height,
                            int32_t alignment);

    HIMAGELIST imageList() const { return imageList_; }

private:
    HIMAGELIST imageList_ = nullptr;
    SIZE glyphSizes_[kGlyphCount] = {};
};
