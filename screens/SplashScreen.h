#pragma once
// The first screen of every run: the splash picture on black until a tap anywhere or "Start new
// game" asks for the main menu. It never ends, so it stays at the bottom of the screen stack.

#include "frame/AppScreen.h"
#include "toolkit/BitmapCache.h"

class SplashScreen : public AppScreen {
public:
    static constexpr uint16_t kSplashPictureId = 1947;

    SplashScreen() = default;
    // Frees the screen's own pictures; the Screen part then destroys its controls.
    ~SplashScreen() override;

    // "Start new game" asks for the main menu; every other command goes to AppScreen.
    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // A tap anywhere asks for the main menu. 0.
    LRESULT onLButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Only "Start new game" makes sense here: the other game commands are greyed. 0.
    LRESULT onInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Draws only for a full redraw: black, then the picture at the layout's place.
    void paint(HDC dc, uint16_t flags, RedrawParam parameter) override;
    void onInitialUpdate() override;

private:
    BitmapCache pictures_;
};
