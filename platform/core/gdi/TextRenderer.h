#pragma once
// Draws one line of text into a DC with its selected font, colours and background mode.

#include <cstddef>

#include "platform/gdi.h"

namespace platform {

class DeviceContext;
struct FontObject;

struct TextRun {
    const char16_t* text;
    size_t length;
    int x; // logical position of the cell's top-left corner
    int y;
    int underlined = -1; // index of a character to underline (a menu or button prefix), or -1
};

// Draws the run clipped to clip (logical, null for none) and answers its advance width. In opaque mode the
// run's cell is filled with the background colour first.
int drawTextRun(DeviceContext& dc, FontObject& font, const TextRun& run, const RECT* clip);

// The font selected into dc, or null when it has no usable face.
FontObject* selectedFont(const DeviceContext& dc);

} // namespace platform
