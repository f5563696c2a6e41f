#pragma once
// Hands the driver what changed on the emulated screen since it last looked, found by comparing
// with a copy of what it was given: an idle screen costs one comparison and no drawing at all.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class ScreenPresenter {
public:
    void present();
    // The host window is named after the program's main window.
    void showTitle(const std::u16string& title);
    // The host window carries the program's icon; looked up once.
    void showIcon();
    void reset();

private:
    std::vector<uint32_t> shown_;
    int width_ = 0;
    int height_ = 0;
    std::u16string title_;
    bool titleShown_ = false;
    bool iconShown_ = false;
};

} // namespace platform
