#include "toolkit/BitmapFont.h"

BitmapFont::~BitmapFont() {
    reset();
}

int BitmapFont::drawGlyph(HDC, uint32_t, int32_t, int32_t) {
    return 0;
}

bool BitmapFont::reset() {
    return true;
}

bool BitmapFont::build(LPCWSTR, int32_t, COLORREF, COLORREF, int32_t, uint8_t, uint8_t, uint8_t) {
    return false;
}

void BitmapFont::glyphSize(uint32_t, SIZE* size) const {
    *size = SIZE{0, 0};
}

void BitmapFont::maxGlyphSize(SIZE* size) const {
    *size = SIZE{0, 0};
}

int32_t BitmapFont::drawText(LPCWSTR, HDC, int32_t, int32_t, bool) {
    return 0;
}

int32_t BitmapFont::drawTextAligned(LPCWSTR, HDC, int32_t, int32_t, int32_t, int32_t, int32_t) {
    return 0;
}
