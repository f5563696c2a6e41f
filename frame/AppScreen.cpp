/*
 * Handles the menu commands common to every screen, and passes New Game and Switch to Menu down
 * the screen stack. onCommand either asks for a child screen or ends this screen with the command
 * id as its result. When a child closes with one of those two results, onChildClosed ends this
 * screen with the same result and values, so the request reaches the screen beneath.
 */
#include "frame/AppScreen.h"

#include "data/Settings.h"
#include "frame/Model.h"

LRESULT AppScreen::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Model* screenModel = model();
    switch (static_cast<uint16_t>(wParam & 0xFFFF)) {
    case kCommandAbout: {
        // The about screen shows the completion text once the game has been won.
        const Settings* settings = screenModel ? screenModel->settings() : nullptr;
        // Only the low 16 bits of m_iGamePass go to the About screen, as its first value.
        const auto gamePass = settings ? static_cast<uint16_t>(settings->m_iGamePass & 0xFFFF) : uint16_t(0);
        requestScreen(ScreenKind::About, gamePass, 0);
        return 0;
    }
    case kCommandNewGame:
        if (screenModel)
            endScreen(kCommandNewGame, 0, 0);
        return 0;
    case kCommandChampions:
        requestScreen(ScreenKind::Champions, 0, 0);
        return 0;
    case kCommandSwitchToMenu:
        endScreen(kCommandSwitchToMenu, 0, 0);
        return 0;
    default:
        return BufferedView::onCommand(window, message, wParam, lParam);
    }
}

void AppScreen::onChildClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                              uint32_t secondValue) {
    // The base handling runs first, and only then is the result checked for one that travels down.
    StackedScreen::onChildClosed(closedKind, result, firstValue, secondValue);
    const auto travelling = static_cast<uint16_t>(result & 0xFFFF);
    if (travelling == kCommandNewGame || travelling == kCommandSwitchToMenu)
        endScreen(travelling, firstValue, secondValue);
}
