#pragma once
// Saves pixels as PNG files, for screenshots and for looking at what a failing test drew.

#include "Surface.h"

#include <string>

namespace platform {

bool writePng(const Surface& surface, const std::string& path);
// The whole bitmap; false for anything that is not a live bitmap.
bool writeBitmapPng(HBITMAP bitmap, const std::string& path);
// The whole surface the DC draws on (the selected bitmap, or the screen).
bool writeDcPng(HDC dc, const std::string& path);
bool writeScreenPng(const std::string& path);

} // namespace platform
