#pragma once
// Turns a LOGFONTW into a sized font from the shipped DejaVu files, through FreeType.
//
// Faces: the handheld's sans-serif faces ("Tahoma", "Arial", "MS Sans Serif") and any unknown name map
// to DejaVu Sans Condensed, whose widths sit closest to theirs; courier-like names to DejaVu Sans Mono,
// times-like names to DejaVu Serif. Weight 600 and more is bold, lfItalic picks the oblique file.
// Height: positive is the cell height (ascent + descent) in pixels, negative the em size, 0 the default.

#include "SizedFont.h"
#include "platform/gdi.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

typedef struct FT_LibraryRec_* FT_Library;

namespace platform {

class FontEngine {
public:
    FontEngine();
    ~FontEngine();

    // Shared with every font object of the same file and size; null when the file cannot be loaded.
    SizedFont* font(const LOGFONTW& logFont);

private:
    FT_Library library_ = nullptr;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<SizedFont>> fonts_;
};

FontEngine& fontEngine();

} // namespace platform
