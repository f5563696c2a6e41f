#pragma once
// The game's dialogs run headless over a plain main window, as the game shows them; a test plays the
// player's part with the session's steps and answers.

#include "platform/drivers/HeadlessSession.h"
#include "platform/platform.h"
#include "support/TestOutput.h"
#include "window/NonClient.h"
#include "window/WindowManager.h"

#include <gtest/gtest.h>

#include <string>

class GameDialogTest : public ::testing::Test {
protected:
    static constexpr LPCWSTR kMainClass = u"GameDialogTestMain";

    GameDialogTest() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH));
        wc.lpszClassName = kMainClass;
        RegisterClassW(&wc);
        session.startShell();
        main = CreateWindowExW(0, kMainClass, u"Main", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr,
                               nullptr);
        session.runUntilIdle();
    }

    // The screen as a picture in the test output folder, for review.
    bool savePicture(const std::string& name) const {
        return session.saveScreenshot(testsupport::outputPath(name));
    }

    // The rectangle of a control of the top dialog in the dialog's client coordinates.
    RECT controlBox(int id) const {
        RECT box{};
        GetWindowRect(session.dialogControl(id), &box);
        POINT origin{0, 0};
        ClientToScreen(session.topDialog(), &origin);
        return RECT{box.left - origin.x, box.top - origin.y, box.right - origin.x, box.bottom - origin.y};
    }

    // A tap at a point of the top dialog's client area.
    void tapInDialog(int x, int y) {
        POINT at{x, y};
        ClientToScreen(session.topDialog(), &at);
        session.tap(at.x, at.y);
    }

    // A tap on the OK button or the close box in the top dialog's caption; false when it shows none.
    bool tapCaptionOk() { return tapCaptionButton(&platform::CaptionLayout::okButton); }
    bool tapCloseBox() { return tapCaptionButton(&platform::CaptionLayout::closeBox); }
    bool captionShowsOk() const {
        const platform::Window* window = platform::windowManager().get(session.topDialog());
        return window && platform::captionLayout(*window).okButton.right > 0;
    }

    std::u16string caption() const {
        WCHAR text[512] = {};
        GetWindowTextW(session.topDialog(), text, 512);
        return text;
    }

    platform::HeadlessSession session;
    HWND main = nullptr;

private:
    bool tapCaptionButton(RECT platform::CaptionLayout::*button) {
        HWND dialog = session.topDialog();
        const platform::Window* window = platform::windowManager().get(dialog);
        if (!window)
            return false;
        const RECT place = platform::captionLayout(*window).*button;
        if (place.right <= place.left)
            return false;
        RECT frame{};
        GetWindowRect(dialog, &frame);
        session.tap(frame.left + (place.left + place.right) / 2, frame.top + (place.top + place.bottom) / 2);
        return true;
    }
};
