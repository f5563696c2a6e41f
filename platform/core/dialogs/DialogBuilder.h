#pragma once
// Makes a dialog's window and controls from its template, hidden, and sends WM_INITDIALOG.
//
// Dialog units come from the dialog font: a horizontal unit is a quarter of the font's average
// character width, a vertical one an eighth of its height. Every dialog lies centred on the screen,
// moved when it must so its caption lies inside the work area.
// The controls that take input lie in front, in template order; behind them the statics and then the
// group boxes, which only label and frame the others (a window in front hides what it covers).

#include "DialogTemplate.h"
#include "DialogWindow.h"

namespace platform {

struct BaseUnits {
    int x = 0;
    int y = 0;
};

BaseUnits baseUnitsOf(HFONT font);
HFONT templateFont(const DialogTemplate& dialog);

// Null when a window cannot be made (a control of an unknown class, say). The procedure's answer to
// WM_INITDIALOG decides whether the focus goes to the first control with WS_TABSTOP.
HWND buildDialog(const DialogTemplate& dialog, HINSTANCE instance, HWND owner, const DialogSetup& setup,
                 LPARAM initParam);

} // namespace platform
