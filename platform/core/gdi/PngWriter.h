#pragma once
// Saves pixels as PNG files, for screenshots and for looking at what a failing test drew.

#include "Surface.h"

#include <string>

namespace platform {

// Writes a regular file or a new name, never anything else at the path (a folder, a FIFO, a device or a
// socket is refused and left as it was); a link to a file writes that file. Of several writers at once
// the last one's picture stays. False with the reason in problem, when given, for a write that failed.
bool writePng(const Surface& surface, const std::string& path, std::string* problem = nullptr);
// The whole bitmap; false for anything that is not a live bitmap.
bool writeBitmapPng(HBITMAP bitmap, const std::string& path);
// The whole surface the DC draws on (the selected bitmap, or the screen).
bool writeDcPng(HDC dc, const std::string& path);
bool writeScreenPng(const std::string& path, std::string* problem = nullptr);

} // namespace platform
