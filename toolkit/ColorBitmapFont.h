#pragma once
// The bitmap font that the screens and the ticker hold: a BitmapFont as it is.

#include "toolkit/BitmapFont.h"

class ColorBitmapFont : public BitmapFont {
public:
    ColorBitmapFont() = default;
    ~ColorBitmapFont() override = default;
};
