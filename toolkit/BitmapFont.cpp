/*
 * Builds a fixed table of 128 glyphs. build creates the font, measures every character, sizes one
 * image-list cell to the largest width and height, then renders each character on the background
 * colour into a reused bitmap and adds it to the list. The measured sizes stay in glyphSizes_ and
 * drive every advance, so drawText moves by each glyph's own width while drawGlyph copies the
 * whole, possibly wider, cell. drawTextAligned measures first and then draws at the shifted start.
 * build and the destructor both clear through reset.
 */
#include "toolkit/BitmapFont.h"

#include "toolkit/Bitmap.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"

#include <algorithm>

namespace {

constexpr int kImageListGrowth = 1;

bool isGlyph(uint32_t character) {
    // Only the low 16 bits count: 0x10041 passes and is drawn as 0x41.
    return (character & 0xFFFF) < BitmapFont::kGlyphCount;
}

} // namespace

BitmapFont::~BitmapFont() {
    reset();
}

int BitmapFont::drawGlyph(HDC dc, uint32_t character, int32_t x, int32_t y) {
    if (!isGlyph(character) || !imageList_)
        return 0;
    // After isGlyph the index is below 128, so masking with 0xFF leaves it unchanged.
    return ImageList_Draw(imageList_, character & 0xFF, dc, x, y, ILD_NORMAL);
}

bool BitmapFont::reset() {
    if (imageList_)
        ImageList_Destroy(imageList_);
    imageList_ = nullptr;
    for (SIZE& size : glyphSizes_)
        size = SIZE{0, 0};
    return true;
}

bool BitmapFont::build(LPCWSTR faceName, int32_t height, COLORREF textColour, COLORREF backgroundColour,
                       int32_t weight, uint8_t italic, uint8_t underline, uint8_t strikeOut) {
    bool result = false;
    reset();

    HDC screen = GetWindowDC(nullptr);
    {
        MemoryDC memory(screen, nullptr);
        Bitmap cell;

        LOGFONTW logFont{};
        logFont.lfHeight = height;
        logFont.lfWeight = weight;
        logFont.lfItalic = italic;
        logFont.lfUnderline = underline;
        logFont.lfStrikeOut = strikeOut;
        // Copies at most LF_FACESIZE - 1 units, and the zeroed record supplies the terminator; a
        // null name leaves the face empty.
        for (int i = 0; faceName && faceName[i] && i < LF_FACESIZE - 1; ++i)
            logFont.lfFaceName[i] = faceName[i];

        HFONT font = CreateFontIndirectW(&logFont);
        if (font && memory.handle()) {
            HGDIOBJ replacedFont = SelectObject(memory.handle(), font);

            LONG maxWidth = 0;
            LONG maxHeight = 0;
            for (int c = 0; c < kGlyphCount; ++c) {
                const WCHAR one = static_cast<WCHAR>(c);
                // Control characters are measured too, and their sizes take part in the maxima.
                GetTextExtentExPointW(memory.handle(), &one, 1, 0, nullptr, nullptr, &glyphSizes_[c]);
                maxWidth = std::max(maxWidth, glyphSizes_[c].cx);
                maxHeight = std::max(maxHeight, glyphSizes_[c].cy);
            }

            // Every cell is drawn whole, without a mask: the glyph on the build's background.
            imageList_ = ImageList_Create(maxWidth, maxHeight, ILC_COLOR, kGlyphCount, kImageListGrowth);
            if (imageList_) {
                RECT cellRect{0, 0, maxWidth, maxHeight};
                GdiObject brush(CreateSolidBrush(backgroundColour));
                // Made compatible with the screen context, so the cell has the screen's colour
                // format.
                if (cell.createCompatible(screen, maxWidth, maxHeight)) {
                    for (int c = 0; c < kGlyphCount; ++c) {
                        const WCHAR one = static_cast<WCHAR>(c);
                        // The cell is selected only while it is drawn and is deselected before
                        // ImageList_Add, which copies it, so one bitmap serves every glyph.
                        HGDIOBJ replaced = SelectObject(memory.handle(), cell.handle());
                        SetTextColor(memory.handle(), textColour);
                        SetBkMode(memory.handle(), TRANSPARENT);
                        FillRect(memory.handle(), &cellRect, static_cast<HBRUSH>(brush.handle()));
                        DrawTextW(memory.handle(), &one, 1, &cellRect, DT_LEFT | DT_TOP);
                        SelectObject(memory.handle(), replaced);
                        // The list was made without ILC_MASK, so the mask argument is not used.
                        ImageList_Add(imageList_, cell.handle(), cell.handle());
                    }
                    result = true;
                }
            }
            // The original font goes back in before the new one is deleted, since a selected font
            // would still be in use.
            SelectObject(memory.handle(), replacedFont);
        }
        if (font)
            DeleteObject(font);
    }
    ReleaseDC(nullptr, screen);
    return result;
}

void BitmapFont::glyphSize(uint32_t character, SIZE* size) const {
    *size = SIZE{0, 0};
    if (isGlyph(character))
        *size = glyphSizes_[character & 0xFFFF];
}

void BitmapFont::maxGlyphSize(SIZE* size) const {
    *size = SIZE{0, 0};
    for (const SIZE& glyph : glyphSizes_) {
        size->cx = std::max(size->cx, glyph.cx);
        size->cy = std::max(size->cy, glyph.cy);
    }
}

int32_t BitmapFont::drawText(LPCWSTR text, HDC dc, int32_t x, int32_t y, bool measureOnly) {
    if (!text)
        return 0;
    int32_t pen = x;
    for (const WCHAR* unit = text; *unit; ++unit) {
        if (!isGlyph(*unit))
            continue;
        if (!measureOnly)
            drawGlyph(dc, *unit, pen, y);
        // For example, "Hi" with widths 7 and 3 advances 10; skipped characters add nothing.
        pen += glyphSizes_[*unit].cx;
    }
    return pen - x;
}

int32_t BitmapFont::drawTextAligned(LPCWSTR text, HDC dc, int32_t x, int32_t y, int32_t width, int32_t,
                                    int32_t alignment) {
    const int32_t advance = drawText(text, dc, x, y, true);
    // With width 100 and advance 40, right alignment starts at x + 60 and centre at x + 30; a text
    // of 100 or more stays at x.
    if (width > advance) {
        if (alignment == AlignRight)
            x += width - advance;
        else if (alignment == AlignCentre)
            x += (width - advance) / 2;
    }
    return drawText(text, dc, x, y, false);
}
