#pragma once
// Drawing steps the screens share: the layout's background, and one picture of a screen's cache drawn
// through the screen's scratch context, so that the screen invalidates exactly the picture's rectangle.

#include "frame/BufferedView.h"
#include "toolkit/BitmapCache.h"

// Fills the view's whole client rectangle with the layout's background colour; returns that rectangle.
RECT fillScreenBackground(BufferedView& view, HDC dc);

// Loads the picture on first use; a picture that cannot be had draws nothing. The rectangle is the
// layout's: the picture is copied from its top-left corner into it.
void drawScreenPicture(BufferedView& view, BitmapCache& pictures, HDC dc, uint32_t pictureId, int32_t x,
                       int32_t y, int32_t width, int32_t height);
