#include "toolkit/HintBox.h"

#include "toolkit/Bitmap.h"

HintBox::~HintBox() {
    deletePages();
}

LRESULT HintBox::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ChildWindow::windowProc(hwnd, msg, wParam, lParam);
}

void HintBox::preRegisterClass(WNDCLASS& wndClass) {
    wndClass.lpszClassName = kClassName;
    wndClass.hbrBackground = nullptr;
}

void HintBox::onFinished() {}

bool HintBox::create(HINSTANCE, HWND, int32_t, int32_t, int32_t, int32_t, BitmapFont*, COLORREF) {
    return false;
}

void HintBox::setText(LPCWSTR, uint16_t, HintBoxMode, uint16_t, HintBoxAlign) {}
void HintBox::addPage(LPCWSTR, HintBoxAlign) {}
void HintBox::step() {}
void HintBox::onTimer() {}
void HintBox::paint() {}
void HintBox::startTimer() {}
void HintBox::stopTimer() {}
void HintBox::startDelay(uint16_t) {}
void HintBox::clearDelay() {}

const Bitmap* HintBox::pageAt(int32_t index) const {
    return static_cast<const Bitmap*>(pages_.itemAt(index));
}

void HintBox::deletePages() {
    while (pages_.count() > 0) {
        delete static_cast<Bitmap*>(pages_.itemAt(0));
        pages_.removeAt(0);
    }
}

bool HintBox::advancePage() {
    return false;
}

void HintBox::repaintNow() {}
