#pragma once
// Hands the driver what changed on the emulated screen since it last looked, found by comparing
// with a copy of what it was given: an idle screen costs one comparison and no drawing at all.
// Changes are found in tiles, so actors far apart give small rectangles rather than one that spans
// the maze between them.

#include "platform/types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class Surface;

class ScreenPresenter {
public:
    static constexpr int kTile = 16;

    void present();
    // The host window is named after the program's main window.
    void showTitle(const std::u16string& title);
    // The host window carries the program's icon; looked up once.
    void showIcon();
    void reset();

private:
    void findChanges(const Surface& screen);
    // Adds a run of changed tiles, joined to the rectangle of the band above when it spans the same columns.
    void addChange(const RECT& rect, int bandTop);

    std::vector<uint32_t> shown_;
    int width_ = 0;
    int height_ = 0;
    std::vector<RECT> changed_;
    std::vector<bool> dirtyColumns_;
    std::u16string title_;
    bool titleShown_ = false;
    bool iconShown_ = false;
};

} // namespace platform
