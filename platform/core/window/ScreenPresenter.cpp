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
    const size_t rowBytes = size_t(w) * sizeof(uint32_t);
    RECT changed{0, 0, w, h};
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        shown_.assign(size_t(w) * size_t(h), 0);
    } else {
        int top = 0, bottom = h;
        while (top < h && std::memcmp(screen.row(top), &shown_[size_t(top) * w], rowBytes) == 0)
            ++top;
        if (top == h)
            return;
        while (bottom > top &&
               std::memcmp(screen.row(bottom - 1), &shown_[size_t(bottom - 1) * w], rowBytes) == 0)
            --bottom;
        int left = w, right = 0;
        for (int y = top; y < bottom; ++y) {
            const uint32_t* now = screen.row(y);
            const uint32_t* before = &shown_[size_t(y) * w];
            for (int x = 0; x < left; ++x)
                if (now[x] != before[x]) {
                    left = x;
                    break;
                }
            for (int x = w - 1; x >= right; --x)
                if (now[x] != before[x]) {
                    right = x + 1;
                    break;
                }
        }
        changed = RECT{left, top, std::max(left, right), bottom};
    }
    for (int y = changed.top; y < changed.bottom; ++y)
        std::memcpy(&shown_[size_t(y) * w], screen.row(y), rowBytes);
    driver().present(ScreenPixels{screen.row(0), w, h, w}, changed);
}

void ScreenPresenter::showTitle(const std::u16string& title) {
    if (titleShown_ && title == title_)
        return;
    title_ = title;
    titleShown_ = true;
    driver().setTitle(title);
}

void ScreenPresenter::showIcon() {
    if (iconShown_)
        return;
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
