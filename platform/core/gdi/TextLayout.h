#pragma once
// Breaks DrawTextW's text into lines: '&' prefixes (unless DT_NOPREFIX), '\n' line breaks (unless
// DT_SINGLELINE) and word wrapping at the rectangle's width (DT_WORDBREAK).

#include "platform/gdi.h"

#include <string>
#include <vector>

namespace platform {

class SizedFont;

struct TextLine {
    std::u16string text;
    int underlined = -1; // index of the prefixed character in text, or -1
    int width = 0;
};

std::vector<TextLine> layoutText(SizedFont& font, const char16_t* text, size_t length, UINT format,
                                 int maxWidth);

} // namespace platform
