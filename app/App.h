#pragma once
// The application: the one frame of the run, which also owns the champions table, the sound player
// and the progress of the running game, and runs the message loop that drives everything.

#include "data/ResString.h"
#include "frame/ScreenFrame.h"
#include "game/GameProgress.h"

#include <memory>

class RecordsTable;
class SoundPlayer;

class App : public ScreenFrame {
public:
    static constexpr UINT kClassNameStringId = 61819;
    static constexpr UINT kTitleStringId = 61820;
    static constexpr uint16_t kCommandOptions = 61834;
    // The game's sounds, loaded in this order.
    static constexpr DWORD kSoundIds[] = {5001, 5002, 5003, 5004, 5005, 5006};

    App();
    // Writes the champions table, then releases it and the sound player. The window, the current
    // pair and the stacked pairs are left: the window is gone already, the pairs end with the process.
    ~App() override;

    // The settings from the registry, the window and its menu bar, the champions table, the sound
    // player with its sounds, and the first screen. TRUE; whether the window exists is handle()'s.
    BOOL create(ScreenLayout* layout, ChampionsList* championsList, Settings* settings, HINSTANCE instance);
    // Dispatches until the quit message, with one step of the screen stack after every message.
    // Answers the low 16 bits of the quit code.
    int run() override;
    // Opens the troubleshooter on the very first start.
    void onStartup(uint32_t launchCount) override;
    // The game's own commands, by the whole wParam: a new game is marked before the screens see it;
    // every other id goes to the frame.
    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void preRegisterClass(WNDCLASS& wndClass) override;
    // The factory of the five screens and their models; builds nothing while a pair is current.
    void createScreen(ScreenKind kind) override;
    // What follows an ended game screen: the next level, or the end of the game with the champions.
    void onScreenClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                        uint32_t secondValue) override;
    bool preCreateWindow(CREATESTRUCT& createStruct) override;

    GameProgress& progress() { return progress_; }
    bool newGameRequested() const { return newGameRequested_ != 0; }
    void setNewGameRequested(bool requested) { newGameRequested_ = requested ? 1 : 0; }
    SoundPlayer* soundPlayer() const { return soundPlayer_.get(); }
    RecordsTable* recordsTable() const { return recordsTable_.get(); }
    LPCWSTR windowClassName() const { return windowClassName_; }
    LPCWSTR windowTitle() const { return windowTitle_; }

    // The last level there is: clearing it wins the game.
    static constexpr uint8_t kLastLevel = 22;

private:
    void buildMenuScreen(ScreenKind kind);
    void buildGameScreen();
    void showOptions();
    void showTroubleshooter();

    WCHAR windowClassName_[kResStringSize] = {};
    WCHAR windowTitle_[kResStringSize] = {};
    GameProgress progress_;
    uint8_t newGameRequested_ = 0;
    std::unique_ptr<SoundPlayer> soundPlayer_;
    std::unique_ptr<RecordsTable> recordsTable_;
};
