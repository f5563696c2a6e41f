#pragma once
// Copies a picture onto a context leaving out every pixel of its key colour (the colour of the
// source pixel at the given corner). srcDC must have black text and white background colours.

#include "platform/platform.h"

BOOL drawTransparent(HDC dstDC, HDC srcDC, int xDst, int yDst, int width, int height, int xSrc, int ySrc);
