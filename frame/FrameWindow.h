#pragma once
// The program's one top-level window. Screens have no windows of their own: the frame hands every
// message to its own handlers or to the current screen, builds the menu bar, opens help and the
// promotion boxes, asks before closing, and reads and writes the lasting state around the run.

#include "toolkit/Window.h"

class AppScreen;
class Model;
class ScreenLayout;
class Settings;
struct ChampionsList;

// The command bar's window; null when the shell's menu bar is used or none could be made.
extern HWND commandBarHandle;
// Calls of the frame's procedure under way: above 1 inside a modal loop that a handler runs.
extern int32_t frameProcDepth;

class FrameWindow : public Window {
public:
    // The frame's own commands.
    static constexpr uint16_t kCommandExit = 61833;
    static constexpr uint16_t kCommandChampionsDialog = 61835; // no menu entry sends it
    static constexpr uint16_t kCommandHelpContents = 61837;
    static constexpr uint16_t kCommandInfoDialog = 61839;     // no menu entry sends it
    static constexpr uint16_t kCommandTroubleshooter = 61840; // the application opens it
    // The timer of the base loop; the screens get its ticks.
    static constexpr UINT_PTR kScreenTimerId = 12345;
    static constexpr UINT kScreenTimerMs = 200;
    static constexpr UINT kMenuBarTemplateId = 61802;
    static constexpr WORD kMenuId = 14000;
    static constexpr int kCommandBarId = 1;
    static constexpr int kCommandBarHostHeight = 24;

    FrameWindow() = default;
    // The window, the screen and the model stay: the window is destroyed by the close, and the
    // pairs end with the process.
    ~FrameWindow() override = default;

    LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The base loop: a screen timer, and onIdle whenever the queue is empty. Answers the quit code.
    virtual int run();
    // Called once the window shows; the base one opens the troubleshooter on the first three starts.
    virtual void onStartup(uint32_t launchCount);
    // Builds the menu bar: the shell's, else a command bar. 1.
    virtual LRESULT onCreate();
    virtual LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL onIdle();
    // Asks first when the settings want confirmations; 0 keeps the window.
    virtual LRESULT onClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Loads the settings (so the window and the first screen see them), then makes the window.
    // TRUE only when the window exists and a screen and a model were given, which are then linked.
    BOOL create(ScreenLayout* layout, ChampionsList* championsList, Settings* settings, Model* model,
                AppScreen* screen, HINSTANCE instance, HWND parent);
    // After create: the lasting state, one more launch, the window shown, onStartup.
    void startup();
    // After the loop: the lasting state written, the model unlinked, the taskbar back.
    void shutdown();
    BOOL loadPersistentState();
    BOOL savePersistentState();
    // Hands a child control's notification to the control's own object; TRUE when it did.
    BOOL routeToChildControl(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    ScreenLayout* layout() const { return layout_; }
    ChampionsList* championsList() const { return championsList_; }
    Settings* settings() const { return settings_; }
    AppScreen* screen() const { return screen_; }
    Model* model() const { return model_; }
    HINSTANCE instance() const { return instance_; }

protected:
    // The current pair: never on the screen stack.
    AppScreen* screen_ = nullptr;
    Model* model_ = nullptr;

private:
    LRESULT onScreenMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND createCommandBar();

    ScreenLayout* layout_ = nullptr;         // not owned
    ChampionsList* championsList_ = nullptr; // not owned
    Settings* settings_ = nullptr;           // not owned
    HINSTANCE instance_ = nullptr;
};
