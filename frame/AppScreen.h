#pragma once
// The base of every concrete screen: the game's common menu commands, and the results "Start new
// game" and "Switch to Menu" passed down the stack until a screen that handles them stops them.

#include "frame/StackedScreen.h"

class AppScreen : public StackedScreen {
public:
    static constexpr uint16_t kCommandNewGame = 1201;
    static constexpr uint16_t kCommandChampions = 1202;
    static constexpr uint16_t kCommandAbout = 1208;
    // The game screen's own; every other screen greys it.
    static constexpr uint16_t kCommandPause = 1206;
    static constexpr uint16_t kCommandSwitchToMenu = 1226;

    // The four common commands by their low word; anything else goes to BufferedView::onCommand.
    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Redraws, shows the controls, and ends this screen too when the result is one that travels down.
    void onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                       uint32_t secondValue) override;
};
