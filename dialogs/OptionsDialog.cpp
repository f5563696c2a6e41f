#include "dialogs/OptionsDialog.h"

#include "data/Settings.h"
#include "frame/Help.h"
#include "toolkit/StringMessageBox.h"

namespace {

constexpr LPCWSTR kHelpAnchor = u"#options";
constexpr UINT kRestartNoteStringId = 1870;
constexpr UINT kNoteCaptionStringId = 61815;

struct SpeedButton {
    int id;
    int32_t speed;
};

// Walk doubles as the speed of a stored value that none of the buttons shows.
constexpr SpeedButton kSpeedButtons[] = {
    {OptionsDialog::kCrawlId, Settings::kSpeedCrawl},
    {OptionsDialog::kWalkId, Settings::kSpeedWalk},
    {OptionsDialog::kRunId, Settings::kSpeedRun},
    {OptionsDialog::kSprintId, Settings::kSpeedSprint},
};

// A check box and the setting it shows: a 4-byte named value, or one of the bytes of "Data".
struct Switch {
    int id;
    bool engineering; // which of the two dialogs holds it
    int32_t Settings::*wide;
    uint8_t Settings::*narrow;
};

constexpr Switch kSwitches[] = {
    {OptionsDialog::kSoundEffectsId, false, nullptr, &Settings::soundEffects},
    {OptionsDialog::kSoundDotId, false, &Settings::m_iSoundDot, nullptr},
    {OptionsDialog::kMouseId, true, &Settings::m_iMouse, nullptr},
    {OptionsDialog::kConfirmationsId, true, nullptr, &Settings::confirmations},
    {OptionsDialog::kObserverId, true, &Settings::m_iObserver, nullptr},
    {OptionsDialog::kImmortalId, true, &Settings::m_iImmortal, nullptr},
    {OptionsDialog::kShowFpsId, true, &Settings::iShowFPS, nullptr},
    {OptionsDialog::kGamePassId, true, &Settings::m_iGamePass, nullptr},
    {OptionsDialog::kCacheKeyId, true, &Settings::m_iCacheKey, nullptr},
};

bool isOn(const Settings& settings, const Switch& entry) {
    return entry.wide ? settings.*entry.wide != 0 : settings.*entry.narrow != 0;
}

void setOn(Settings& settings, const Switch& entry, bool on) {
    if (entry.wide)
        settings.*entry.wide = on ? 1 : 0;
    else
        settings.*entry.narrow = on ? 1 : 0;
}

bool isChecked(HWND hDlg, int id) {
    return SendMessageW(GetDlgItem(hDlg, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A control the running template lacks is passed over.
void setChecked(HWND hDlg, int id, bool checked) {
    if (HWND control = GetDlgItem(hDlg, id))
        SendMessageW(control, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The dot sound is part of the sound effects, so it is only offered while they are on.
void offerDotSound(HWND hDlg) {
    HWND dotSound = GetDlgItem(hDlg, OptionsDialog::kSoundDotId);
    HWND effects = GetDlgItem(hDlg, OptionsDialog::kSoundEffectsId);
    if (dotSound && effects)
        EnableWindow(dotSound, isChecked(hDlg, OptionsDialog::kSoundEffectsId));
}

} // namespace

int OptionsDialog::run(HINSTANCE instance, HWND parent, Settings* settings, bool engineering) {
    instance_ = instance;
    settings_ = settings;
    engineering_ = engineering ? 1 : 0;
    return runModal(instance, engineering ? kEngineeringTemplateId : kOptionsTemplateId, parent);
}

INT_PTR OptionsDialog::dialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN && !engineering_ && isCherryTap(lParam)) {
        // The Options dialog stays open under the Engineering Menu and after it.
        OptionsDialog engineering;
        engineering.run(instance_, hDlg, settings_, true);
    }
    return Dialog::dialogProc(hDlg, msg, wParam, lParam);
}

bool OptionsDialog::isCherryTap(LPARAM lParam) const {
    const int x = LOWORD(lParam);
    const int y = HIWORD(lParam);
    return x >= kCherryTapArea.left && x <= kCherryTapArea.right && y >= kCherryTapArea.top &&
           y <= kCherryTapArea.bottom;
}

INT_PTR OptionsDialog::onInitDialog(HWND hDlg, UINT, WPARAM, LPARAM) {
    if (!settings_)
        return 1;
    for (const Switch& entry : kSwitches)
        setChecked(hDlg, entry.id, isOn(*settings_, entry));
    for (const SpeedButton& button : kSpeedButtons)
        setChecked(hDlg, button.id, settings_->m_eSpeed == button.speed);
    offerDotSound(hDlg);
    return 1;
}

INT_PTR OptionsDialog::onCommand(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (wParam) {
    case IDOK:
        store(hDlg);
        return Dialog::onCommand(hDlg, msg, wParam, lParam);
    case kHelpId:
        openHelp(kHelpAnchor);
        return 1;
    case kSoundDotId: {
        // The sound player is chosen at start-up only, so any change waits for the next start.
        stringMessageBox(hDlg, kRestartNoteStringId, kNoteCaptionStringId, MB_ICONINFORMATION);
        return 0;
    }
    case kSoundEffectsId:
        offerDotSound(hDlg);
        return 0;
    default:
        return Dialog::onCommand(hDlg, msg, wParam, lParam);
    }
}

// What OK keeps: the switches of the running dialog and, in the Options, the speed.
void OptionsDialog::store(HWND hDlg) const {
    if (!settings_)
        return;
    for (const Switch& entry : kSwitches)
        if (entry.engineering == (engineering_ != 0))
            setOn(*settings_, entry, isChecked(hDlg, entry.id));
    if (engineering_)
        return;
    settings_->m_eSpeed = Settings::kSpeedWalk;
    for (const SpeedButton& button : kSpeedButtons) {
        if (isChecked(hDlg, button.id)) {
            settings_->m_eSpeed = button.speed;
            break;
        }
    }
}
