/*
 * Keeps shown_, a copy of the pixels last handed to the driver, and on each present finds the
 * rectangles that differ from it, copies them into shown_ and passes the screen with those
 * rectangles to the driver. A size change, or the first present after reset, replaces the copy and
 * sends the whole screen. Title and icon reach the driver only when the title changes or for the
 * first time after reset.
 */
#include "ScreenPresenter.h"

#include "Driver.h"
#include "gdi/ScreenSurface.h"
#include "resources/ProgramIcon.h"

#include <algorithm>
#include <cstring>

namespace platform {

void ScreenPresenter::present() {
    const Surface& screen = screenSurface();
    const int w = screen.width(), h = screen.height();
    changed_.clear();
    // After reset width_ is 0, so a nonempty screen takes this branch and is sent whole.
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        shown_.assign(size_t(w) * size_t(h), 0);
        changed_.push_back(RECT{0, 0, w, h});
    } else {
        findChanges(screen);
        // Nothing changed: the driver is not called at all.
        if (changed_.empty())
            return;
    }
    // Copying only the changed rectangles is enough to keep shown_ equal to the screen everywhere.
    for (const RECT& r : changed_)
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(&shown_[size_t(y) * w + r.left], screen.row(y) + r.left,
                        size_t(r.right - r.left) * sizeof(uint32_t));
    driver().present(ScreenPixels{screen.row(0), w, h, w}, changed_);
}

// Band by band of tile rows: a row that compares equal as a whole costs one comparison; in one that
// differs, each tile's part of it is compared. Runs of changed tiles become rectangles as tall as the
// band's changed rows.
void ScreenPresenter::findChanges(const Surface& screen) {
    const int w = width_, h = height_;
    // Columns round up, so a 100-pixel row gives 7 tiles, the last one 4 pixels wide.
    const int columns = (w + kTile - 1) / kTile;
    for (int bandTop = 0; bandTop < h; bandTop += kTile) {
        const int bandBottom = std::min(h, bandTop + kTile);
        dirtyColumns_.assign(size_t(columns), false);
        // firstRow and lastRow bound the band's changed rows, so its rectangles span only those
        // rows rather than the whole band.
        int firstRow = -1, lastRow = -1;
        for (int y = bandTop; y < bandBottom; ++y) {
            const uint32_t* now = screen.row(y);
            const uint32_t* before = &shown_[size_t(y) * w];
            if (std::memcmp(now, before, size_t(w) * sizeof(uint32_t)) == 0)
                continue;
            if (firstRow < 0)
                firstRow = y;
            lastRow = y;
            for (int c = 0; c < columns; ++c) {
                const int left = c * kTile, right = std::min(w, left + kTile);
                // A column already marked is not compared again in later rows of the band.
                if (!dirtyColumns_[c] &&
                    std::memcmp(now + left, before + left, size_t(right - left) * sizeof(uint32_t)) != 0)
                    dirtyColumns_[c] = true;
            }
        }
        if (firstRow < 0)
            continue;
        for (int c = 0; c < columns;) {
            if (!dirtyColumns_[c]) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < columns && dirtyColumns_[c])
                ++c;
            // A column counts as changed if any row of the band changed in it, so a run may
            // include rows that are unchanged in some of its columns.
            addChange(RECT{start * kTile, firstRow, std::min(w, c * kTile), lastRow + 1}, bandTop);
        }
    }
}

void ScreenPresenter::addChange(const RECT& rect, int bandTop) {
    for (RECT& above : changed_) {
        // Only a rectangle reaching into the previous band passes this test; with bandTop 32, one
        // ending at row 30 is extended, and the extended rectangle also covers any unchanged rows
        // between the two.
        if (above.left == rect.left && above.right == rect.right && above.bottom > bandTop - kTile) {
            above.bottom = rect.bottom;
            return;
        }
    }
    changed_.push_back(rect);
}

void ScreenPresenter::showTitle(const std::u16string& title) {
    // A repeated title makes no driver call.
    if (titleShown_ && title == title_)
        return;
    title_ = title;
    titleShown_ = true;
    driver().setTitle(title);
}

void ScreenPresenter::showIcon() {
    if (iconShown_)
        return;
    // Marked shown before the lookup, so a program without an icon is not looked up again.
    iconShown_ = true;
    IconPixels icon = programIcon();
    if (!icon.pixels.empty())
        driver().setIcon(icon);
}

void ScreenPresenter::reset() {
    shown_.clear();
    width_ = height_ = 0;
    titleShown_ = false;
    iconShown_ = false;
}

} // namespace platform
