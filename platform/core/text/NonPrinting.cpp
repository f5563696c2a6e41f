#include "NonPrinting.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Sorted and apart. A table rather than iswprint: the answer must not depend on the host's locale.
constexpr Range kNonPrinting[] = {
    {0x0000, 0x001F},   // C0 controls
    {0x007F, 0x009F},   // DEL and the C1 controls
    {0x00AD, 0x00AD},   // soft hyphen
    {0x0600, 0x0605},   // Arabic number signs
    {0x061C, 0x061C},   // Arabic letter mark
    {0x06DD, 0x06DD},   // Arabic end of ayah
    {0x070F, 0x070F},   // Syriac abbreviation mark
    {0x0890, 0x0891},   // Arabic pound and piastre marks above
    {0x08E2, 0x08E2},   // Arabic disputed end of ayah
    {0x180E, 0x180E},   // Mongolian vowel separator
    {0x200B, 0x200F},   // zero width space, non-joiner and joiner; left-to-right and right-to-left marks
    {0x2028, 0x202E},   // line and paragraph separators; direction embeddings and overrides
    {0x2060, 0x206F},   // word joiner, invisible operators, direction isolates
    {0xD800, 0xDFFF},   // surrogates
    {0xFDD0, 0xFDEF},   // noncharacters
    {0xFEFF, 0xFEFF},   // zero width no-break space (the byte-order mark)
    {0xFFF9, 0xFFFB},   // interlinear annotation
    {0x110BD, 0x110BD}, // Kaithi number sign
    {0x110CD, 0x110CD}, // Kaithi number sign above
    {0x13430, 0x1343F}, // Egyptian hieroglyph format controls
    {0x1BCA0, 0x1BCA3}, // shorthand format controls
    {0x1D173, 0x1D17A}, // musical symbol format controls
    {0xE0000, 0xE007F}, // language tags
};

} // namespace

bool isNonPrinting(char32_t code) {
    // The last two code points of every plane are noncharacters.
    if ((code & 0xFFFE) == 0xFFFE)
        return true;
    const Range* after = std::upper_bound(std::begin(kNonPrinting), std::end(kNonPrinting), code,
                                          [](char32_t c, const Range& range) { return c < range.first; });
    return after != std::begin(kNonPrinting) && code <= std::prev(after)->last;
}

} // namespace platform
