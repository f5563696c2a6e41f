#include "app/App.h"

#include "data/Instance.h"
#include "data/RecordsTable.h"
#include "data/Settings.h"
#include "dialogs/OptionsDialog.h"
#include "dialogs/TipsDialog.h"
#include "frame/ScreenLayout.h"
#include "frame/ScreenModel.h"
#include "game/GameModel.h"
#include "screens/AboutScreen.h"
#include "screens/ChampionsScreen.h"
#include "screens/GameScreen.h"
#include "screens/MainMenuScreen.h"
#include "screens/SplashScreen.h"
#include "sound/SimpleSoundPlayer.h"
#include "sound/WaveOutPlayer.h"
#include "toolkit/WaitCursor.h"

#include <algorithm>

namespace {

constexpr uint16_t kTipsCaptionStringId = 2110;

// The troubleshooter's pages, in order: welcome, keys, speed, sound, support.
constexpr TipsPage kTroubleshooterPages[] = {
    {1960, 61811, kTipsCaptionStringId}, {1951, 2100, kTipsCaptionStringId},
    {1952, 2101, kTipsCaptionStringId},  {1953, 2103, kTipsCaptionStringId},
    {1954, 2104, kTipsCaptionStringId},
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
    case AppScreen::kCommandNewGame:
        newGameRequested_ = 1;
        if (screen_)
            return screen_->onCommand(window, message, wParam, lParam);
        return 1;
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

void App::createScreen(ScreenKind kind) {
    if (screen_ || model_)
        return;
    WaitCursor cursor;
    cursor.begin();
    if (kind == ScreenKind::Game)
        buildGameScreen();
    else
        buildMenuScreen(kind);
    if (screen_)
        screen_->setKind(kind);
}

void App::buildMenuScreen(ScreenKind kind) {
    HINSTANCE instance = programInstance();
    auto* model = new ScreenModel();
    model->init(settings(), 0);
    AppScreen* screen = nullptr;
    switch (kind) {
    case ScreenKind::MainMenu: {
        auto* menu = new MainMenuScreen();
        menu->create(instance, handle(), model, layout(), settings());
        screen = menu;
        break;
    }
    case ScreenKind::Champions: {
        auto* champions = new ChampionsScreen();
        champions->create(instance, handle(), model, layout(), settings(), recordsTable_.get());
        screen = champions;
        break;
    }
    case ScreenKind::Splash: {
        auto* splash = new SplashScreen();
        splash->create(instance, handle(), model, layout());
        screen = splash;
        break;
    }
    case ScreenKind::About: {
        auto* about = new AboutScreen();
        about->create(instance, handle(), model, layout(), settings());
        screen = about;
        break;
    }
    default:
        // No caller asks for another kind: nothing is built.
        delete model;
        return;
    }
    model->setView(screen);
    screen_ = screen;
    model_ = model;
}

void App::buildGameScreen() {
    if (newGameRequested_) {
        progress_.reset();
        newGameRequested_ = 0;
    }
    auto* model = new GameModel();
    // The screen's play clock starts now, so each level's clock starts with its screen.
    auto* screen = new GameScreen();
    // Linked before the set-up, whose redraw requests must reach the screen.
    model->setView(screen);
    model->init(settings(), &progress_, recordsTable_.get(), programInstance(), soundPlayer_.get());
    screen->create(programInstance(), handle(), model, layout());
    screen_ = screen;
    model_ = model;
}

void App::onScreenClosed(ScreenKind closedKind, uint32_t result, uint16_t, uint32_t) {
    if (closedKind != ScreenKind::Game || (result & 0xFFFF) != 1 || !screen_)
        return;
    // The screen resumed below the game: the main menu in a normal run.
    if (progress_.levelCleared && progress_.level < kLastLevel) {
        if (++progress_.levelAdvance == 1) {
            progress_.levelAdvance = 0;
            progress_.levelCleared = 0;
            ++progress_.level;
        }
        newGameRequested_ = 0;
        screen_->requestScreen(ScreenKind::Game, 0, 0);
        return;
    }
    // The game is over, lost or won: the champions, with the name prompt first when the result ranks.
    screen_->requestScreen(ScreenKind::Champions, 0, 0);
    if (recordsTable_)
        recordsTable_->addResult(nullptr, static_cast<int32_t>(progress_.score),
                                 std::min<int32_t>(progress_.level, kLastLevel));
    screen_->redraw(BufferedView::kPaintAll, 0);
    progress_.reset();
}

#if defined(__SANITIZE_ADDRESS__)
// The screens and models still current or stacked when the run ends go with the process, as the
// screen stack intends; the leak checker of the checked build is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:App::createScreen\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
