#include "app/App.h"

#include "data/Instance.h"
#include "data/RecordsTable.h"
#include "data/Settings.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/TipsDialog.h"
#include "frame/ScreenLayout.h"
#include "sound/SimpleSoundPlayer.h"
#include "sound/WaveOutPlayer.h"

namespace {

constexpr uint16_t kTipsCaptionStringId = 2110;

// The troubleshooter's pages, in order: welcome, keys, speed, sound, support.
constexpr TipsPage kTroubleshooterPages[] = {
    {1960, 61811, kTipsCaptionStringId}, {1951, 2100, kTipsCaptionStringId}, {1952, 2101, kTipsCaptionStringId},
    {1953, 2103, kTipsCaptionStringId},  {1954, 2104, kTipsCaptionStringId},
};

} // namespace

App::App() {
    loadResString(windowClassName_, kClassNameStringId);
    loadResString(windowTitle_, kTitleStringId);
}

App::~App() {
    if (recordsTable_) {
        recordsTable_->saveToRegistry();
        recordsTable_.reset();
    }
    soundPlayer_.reset();
}

BOOL App::create(ScreenLayout* layout, ChampionsList* championsList, Settings* settings, HINSTANCE instance) {
    FrameWindow::create(layout, championsList, settings, nullptr, nullptr, instance, nullptr);

    recordsTable_ = std::make_unique<RecordsTable>(instance, handle(), settings);
    recordsTable_->loadFromRegistry();

    // Chosen once, from the settings as stored: turning the dot sound on or off in the options
    // changes the dot sound, not the player, until the next start.
    if (settings && settings->m_iSoundDot)
        soundPlayer_ = std::make_unique<WaveOutPlayer>();
    else
        soundPlayer_ = std::make_unique<SimpleSoundPlayer>();
    for (DWORD id : kSoundIds)
        soundPlayer_->load(id, programInstance());

    createScreen(ScreenKind::Splash);
    return TRUE;
}

int App::run() {
    show(SW_SHOW);
    MSG msg{};
    // Dialogs and message boxes run loops of their own, so no screen changes while one is open.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        processScreenStack();
    }
    return static_cast<int>(msg.wParam & 0xFFFF);
}

void App::onStartup(uint32_t launchCount) {
    show(SW_SHOW);
    if (launchCount == 1)
        PostMessageW(handle(), WM_COMMAND, kCommandTroubleshooter, 0);
}

LRESULT App::onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case kCommandOptions:
        showOptions();
        return 1;
    case kCommandTroubleshooter:
        showTroubleshooter();
        return 1;
    default:
        return ScreenFrame::onCommand(window, message, wParam, lParam);
    }
}

void App::showOptions() {
    OptionsDialog dialog;
    dialog.run(programInstance(), handle(), settings(), false);
}

void App::showTroubleshooter() {
    TipsDialog dialog;
    for (const TipsPage& page : kTroubleshooterPages)
        dialog.addPage(page.bitmapId, page.textId, page.captionId);
    dialog.run(programInstance(), handle(), 0, true);
}

void App::preRegisterClass(WNDCLASS& wndClass) {
    wndClass.lpszMenuName = nullptr;
    wndClass.lpszClassName = windowClassName_;
}

bool App::preCreateWindow(CREATESTRUCT& createStruct) {
    const ScreenLayout* screenLayout = layout();
    const bool caption = screenLayout && screenLayout->hasCaption;
    createStruct.style = caption ? (WS_VISIBLE | WS_CAPTION | WS_SYSMENU) : WS_VISIBLE;
    createStruct.lpszName = windowTitle_;
    if (screenLayout) {
        createStruct.cx = screenLayout->windowWidth;
        createStruct.cy = screenLayout->windowHeight;
    }
    createStruct.x = 0;
    createStruct.y = 0;
    createStruct.hwndParent = nullptr;
    return true;
}
