#pragma once
// A headless window system with one main window whose paints go to the view under test, and small
// screens and models that write what happens to them into one shared log.

#include "frame/AppScreen.h"
#include "frame/ScreenLayout.h"
#include "frame/ScreenModel.h"
#include "platform/drivers/HeadlessSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frametest {

using Log = std::vector<std::string>;

// Paint flags and parameter of every BufferedView::paint call.
struct PaintCall {
    uint16_t flags;
    RedrawParam parameter;
};

// A screen that logs its stack events and paints, and accepts or refuses its end as told.
class LoggingScreen : public AppScreen {
public:
    LoggingScreen(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    ~LoggingScreen() override { note("deleted"); }

    void paint(HDC dc, uint16_t flags, RedrawParam parameter) override {
        paints.push_back(PaintCall{flags, parameter});
        AppScreen::paint(dc, flags, parameter);
    }
    BOOL mayClose(uint32_t) override { return allowClose; }
    void onSuspend(ScreenKind coveringKind) override {
        note("suspend " + std::to_string(int(coveringKind)));
        AppScreen::onSuspend(coveringKind);
    }
    void onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t first, uint32_t second) override {
        note("childClosed " + values(int(closedKind), result, first, second));
        AppScreen::onChildClosed(closedKind, result, first, second);
    }
    void onStart(ScreenKind previousKind, uint16_t first, uint32_t second) override {
        note("start " + std::to_string(int(previousKind)) + " " + std::to_string(first) + " " +
             std::to_string(second));
    }

    static std::string values(int kind, uint32_t result, uint16_t first, uint32_t second) {
        return std::to_string(kind) + " " + std::to_string(result) + " " + std::to_string(first) + " " +
               std::to_string(second);
    }

    std::vector<PaintCall> paints;
    BOOL allowClose = TRUE;

protected:
    void note(const std::string& what) {
        if (log_)
            log_->push_back(name_ + " " + what);
    }

private:
    std::string name_;
    Log* log_;
};

// A screen model that logs its state traffic and its deletion.
class LoggingModel : public ScreenModel {
public:
    LoggingModel(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
    ~LoggingModel() override { note("deleted"); }
    void loadState() override { note("load"); }
    void saveState() override { note("save"); }

private:
    void note(const std::string& what) {
        if (log_)
            log_->push_back(name_ + " model " + what);
    }

    std::string name_;
    Log* log_;
};

// A headless session with the main window at the screen's top-left corner. WM_PAINT goes to
// paintTarget() when one is set.
class ScreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 295;

    ScreenTest() {
        paintTarget() = nullptr;
        WNDCLASSW wc{};
        wc.lpfnWndProc = mainProc;
        wc.lpszClassName = u"ScreenTestMain";
        RegisterClassW(&wc);
        mainWindow = CreateWindowExW(0, u"ScreenTestMain", u"Main", WS_VISIBLE, 0, 0, kWidth, kHeight,
                                     nullptr, nullptr, nullptr, nullptr);
        layout.fillPortrait();
    }
    ~ScreenTest() override { paintTarget() = nullptr; }

    static View*& paintTarget() {
        static View* target = nullptr;
        return target;
    }

    static LRESULT CALLBACK mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT && paintTarget())
            return paintTarget()->onPaint(hwnd, message, wParam, lParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HINSTANCE instance() const { return GetModuleHandleW(nullptr); }

    // A plain visible child of the main window, standing in for a screen's button.
    HWND makeChild(int x) {
        return CreateWindowExW(0, u"ScreenTestMain", u"", WS_CHILD | WS_VISIBLE, x, 0, 10, 10, mainWindow,
                               nullptr, nullptr, nullptr);
    }

    platform::HeadlessSession session;
    HWND mainWindow = nullptr;
    ScreenLayout layout;
};

} // namespace frametest
