#pragma once
// The player's options (speed and sound) and, behind a tap on the cherry, the tester's engineering
// switches. Both change the one Settings object in memory; it reaches the registry at shut-down.

#include "toolkit/Dialog.h"

class Settings;

class OptionsDialog : public Dialog {
public:
    static constexpr int kOptionsTemplateId = 1099;
    static constexpr int kEngineeringTemplateId = 1052;

    // Options.
    static constexpr int kHelpId = 9;
    static constexpr int kCrawlId = 1114;
    static constexpr int kWalkId = 1115;
    static constexpr int kRunId = 1116;
    static constexpr int kSprintId = 1122;
    static constexpr int kSoundEffectsId = 1104;
    static constexpr int kSoundDotId = 1118;
    // Engineering Menu.
    static constexpr int kMouseId = 1123;
    static constexpr int kConfirmationsId = 62123;
    static constexpr int kObserverId = 1120;
    static constexpr int kImmortalId = 1119;
    static constexpr int kShowFpsId = 1117;
    static constexpr int kGamePassId = 1121;
    static constexpr int kCacheKeyId = 1113;

    // The client rectangle of the cherry picture that opens the Engineering Menu, edges included.
    static constexpr RECT kCherryTapArea = {7, 16, 23, 32};

    // Runs the Engineering Menu when engineering is set, else the Options; answers the id that ended
    // it, or the platform's failure value when the dialog could not be shown.
    int run(HINSTANCE instance, HWND parent, Settings* settings, bool engineering);

    INT_PTR dialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR onCommand(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;
    INT_PTR onInitDialog(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void store(HWND hDlg) const;
    bool isCherryTap(LPARAM lParam) const;

    Settings* settings_ = nullptr; // not owned
    HINSTANCE instance_ = nullptr;
    uint8_t engineering_ = 0;
};
