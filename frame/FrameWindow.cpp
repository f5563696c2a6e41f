#include "frame/FrameWindow.h"

#include "data/ChampionsList.h"
#include "data/RegistryValue.h"
#include "data/ResString.h"
#include "data/Settings.h"
#include "dialogs/ChampionsDialog.h"
#include "frame/AppScreen.h"
#include "frame/CommandBarHost.h"
#include "frame/Help.h"
#include "frame/Model.h"
#include "frame/Promotion.h"
#include "frame/ScreenLayout.h"
#include "frame/Shell.h"
#include "toolkit/StringMessageBox.h"
#include "toolkit/WindowRegistry.h"

HWND commandBarHandle = nullptr;
int32_t frameProcDepth = 0;

namespace {

constexpr UINT kExitQuestionStringId = 61814;
constexpr UINT kExitCaptionStringId = 61815;
constexpr int kInfoDialogId = 62102; // not among the resources: the dialog never shows
constexpr uint32_t kTroubleshooterStarts = 3;
// Right of the command-bar host: the frame's border.
constexpr int kCommandBarHostMargin = 2;

// Counts one call of the frame's procedure for as long as it runs.
class ProcDepth {
public:
    ProcDepth() { ++frameProcDepth; }
    ~ProcDepth() { --frameProcDepth; }
    ProcDepth(const ProcDepth&) = delete;
    ProcDepth& operator=(const ProcDepth&) = delete;
};

} // namespace

LRESULT FrameWindow::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ProcDepth depth;
    if (message == WM_CREATE)
        onCreate();
    // The quit always follows the end of the window, even in a moment without a screen: otherwise a
    // closed window would leave the program running with nothing to show.
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 1;
    }
    if (!screen_)
        return DefWindowProcW(window, message, wParam, lParam);
    if (routeToChildControl(window, message, wParam, lParam))
        return 1;
    switch (message) {
    case WM_CLOSE:
        return onClose(window, message, wParam, lParam);
    case WM_HELP:
        openHelp(nullptr);
        return 0;
    case WM_COMMAND:
        return onCommand(window, message, wParam, lParam);
    default:
        return onScreenMessage(window, message, wParam, lParam);
    }
}

// The messages that belong to the current screen.
LRESULT FrameWindow::onScreenMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The taskbar hides while the frame has the focus, on layouts that ask for it.
        if (layout_ && layout_->hideTaskbarOnFocus)
            showTaskbar(message == WM_KILLFOCUS);
        return 1;
    case WM_PAINT:
        return screen_->onPaint(window, message, wParam, lParam);
    case WM_KEYDOWN:
        // The screens take one key-down per press: a held key going on must not start, resume or
        // end the game a second time.
        if (HIWORD(lParam) & KF_REPEAT)
            return 0;
        return screen_->onKeyDown(window, message, wParam, lParam);
    case WM_KEYUP:
        return screen_->onKeyUp(window, message, wParam, lParam);
    case WM_TIMER:
        if (wParam != kScreenTimerId)
            return 1;
        // A tick that arrives inside a modal loop of a handler would re-enter the screen.
        return frameProcDepth == 1 ? screen_->onTimer(window, message, wParam, lParam) : 0;
    case WM_INITMENUPOPUP:
        return screen_->onInitMenuPopup(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        return screen_->onLButtonDown(window, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
        return screen_->onLButtonDblClk(window, message, wParam, lParam);
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

BOOL FrameWindow::routeToChildControl(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = nullptr;
    if (message == WM_COMMAND && wParam == 0)
        control = reinterpret_cast<HWND>(lParam);
    else if (message == WM_DRAWITEM && lParam)
        control = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else
        return FALSE;
    // Never back into the frame: its procedure would come straight here again.
    if (!control || control == handle())
        return FALSE;
    Window* object = findWindowObject(control);
    if (!object || object == this)
        return FALSE;
    object->windowProc(object->handle(), message, wParam, lParam);
    return TRUE;
}

LRESULT FrameWindow::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (isPromoCommand(id)) {
        showPromoMessage(id, window);
        return 1;
    }
    if (HIWORD(wParam) == 0) {
        switch (id) {
        case kCommandExit:
            // The close goes through onClose, which may ask first.
            PostMessageW(window, WM_CLOSE, 0, 0);
            return 0;
        case kCommandChampionsDialog: {
            ChampionsDialog dialog;
            dialog.run(instance_, window, championsList_);
            return 0;
        }
        case kCommandHelpContents:
            openHelp(nullptr);
            return 0;
        case kCommandInfoDialog: {
            Dialog dialog;
            dialog.runModal(instance_, kInfoDialogId, window);
            return 0;
        }
        default:
            break;
        }
    }
    if (!screen_)
        return DefWindowProcW(window, message, wParam, lParam);
    return screen_->onCommand(window, message, wParam, lParam);
}

LRESULT FrameWindow::onClose(HWND window, UINT, WPARAM, LPARAM) {
    if (settings_ && settings_->confirmations) {
        if (stringMessageBox(window, kExitQuestionStringId, kExitCaptionStringId,
                             MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return 0;
    }
    if (commandBarHandle) {
        DestroyWindow(commandBarHandle);
        commandBarHandle = nullptr;
    }
    DestroyWindow(handle());
    return 1;
}

LRESULT FrameWindow::onCreate() {
    HWND bar = createMenuBar(handle(), instance_, kMenuBarTemplateId);
    if (bar)
        commandBarHandle = nullptr;
    else
        bar = createCommandBar();
    // No command bar either: the window has no menu, and keys, taps and closing still work.
    if (!bar)
        return 1;
    InvalidateRect(bar, nullptr, FALSE);
    UpdateWindow(bar);
    return 1;
}

HWND FrameWindow::createCommandBar() {
    HWND parent = handle();
    if (layout_ && !layout_->commandBarInFrame) {
        // Lives as long as the process: the bar's messages pass through it to the end.
        auto* host = new CommandBarHost(
            instance_, handle(), layout_->commandBarHostX, layout_->commandBarHostY,
            layout_->windowWidth - kCommandBarHostMargin - layout_->commandBarHostX, kCommandBarHostHeight);
        parent = host->handle();
    }
    commandBarHandle = CommandBar_Create(instance_, parent, kCommandBarId);
    if (!commandBarHandle)
        return nullptr;
    CommandBar_InsertMenubar(commandBarHandle, instance_, kMenuId, 0);
    // Without a caption the bar carries the close button.
    if (!layout_ || !layout_->hasCaption)
        CommandBar_AddAdornments(commandBarHandle, 0, 0);
    return commandBarHandle;
}

int FrameWindow::run() {
    SetTimer(handle(), kScreenTimerId, kScreenTimerMs, nullptr);
    show(SW_SHOW);
    MSG msg{};
    for (;;) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE))
            onIdle();
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0)
            break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(handle(), kScreenTimerId);
    return static_cast<int>(msg.wParam & 0xFFFF);
}

void FrameWindow::onStartup(uint32_t launchCount) {
    if (launchCount <= kTroubleshooterStarts)
        PostMessageW(handle(), WM_COMMAND, kCommandTroubleshooter, 0);
}

BOOL FrameWindow::onIdle() {
    return TRUE;
}

BOOL FrameWindow::create(ScreenLayout* layout, ChampionsList* championsList, Settings* settings, Model* model,
                         AppScreen* screen, HINSTANCE instance, HWND parent) {
    layout_ = layout;
    championsList_ = championsList;
    settings_ = settings;
    model_ = model;
    screen_ = screen;
    instance_ = instance;
    // Before the window exists, so that its procedure, the first screen and every dialog see them.
    WCHAR key[kResStringSize];
    if (settings_ && loadGameKey(key))
        settings_->load(key);
    if (!createWindow(instance, parent))
        return FALSE;
    if (!screen_ || !model_)
        return FALSE;
    model_->setView(screen_);
    return TRUE;
}

void FrameWindow::startup() {
    loadPersistentState();
    const uint32_t launchCount = settings_ ? ++settings_->launchCount : 0;
    show(SW_SHOW);
    onStartup(launchCount);
}

void FrameWindow::shutdown() {
    savePersistentState();
    // No redraw may reach a screen that is going away.
    if (model_)
        model_->setView(nullptr);
    showTaskbar(TRUE);
}

BOOL FrameWindow::loadPersistentState() {
    if (championsList_)
        loadChampionsList(championsList_);
    if (settings_ && settings_->restoreState && model_)
        model_->loadState();
    return TRUE;
}

BOOL FrameWindow::savePersistentState() {
    if (model_)
        model_->saveState();
    WCHAR key[kResStringSize];
    if (settings_ && loadGameKey(key))
        settings_->save(key);
    if (championsList_)
        saveChampionsList(championsList_);
    return TRUE;
}
