/*
 * Builds a dialog window from a parsed template. The font's base units turn template units into
 * pixels, and the window is sized and placed on the screen. Each control is then created, given
 * the font and layered in z-order, and a failure destroys the whole dialog. Once the controls
 * exist, a dialog taller than the work area is made to scroll, the default id is taken from the
 * template, and WM_INITDIALOG is sent with the first tab stop. Last, the default look is drawn
 * once.
 */
#include "DialogBuilder.h"

#include "DefaultButton.h"
#include "DialogNavigation.h"
#include "DialogScroll.h"
#include "controls/ControlLook.h"
#include "window/TaskBar.h"
#include "window/WindowManager.h"

#include <algorithm>

namespace platform {
namespace {

constexpr const char16_t* kAverageSample = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kSampleLetters = 52;
constexpr int kHorizontalPerBase = 4;
constexpr int kVerticalPerBase = 8;

RECT toPixels(const RECT& units, BaseUnits base) {
    // Horizontal units are quarters of the base width and vertical units eighths of the base
    // height: with base 6 by 13, 40 units across are 60 pixels and 16 units down are 26.
    auto x = [&](LONG v) { return static_cast<LONG>(v * base.x / kHorizontalPerBase); };
    auto y = [&](LONG v) { return static_cast<LONG>(v * base.y / kVerticalPerBase); };
    return RECT{x(units.left), y(units.top), x(units.right), y(units.bottom)};
}

struct Placement {
    RECT window{};
    bool scrolls = false;
};

// The window rectangle that gives the client size, centred on the screen and moved, when it must,
// so its caption lies inside the work area and never under the taskbar. One taller than the work
// area stands over the whole of it and scrolls, a scroll bar wider where the screen has the room.
Placement placedWindow(const DialogTemplate& dialog, int clientWidth, int clientHeight) {
    Insets insets = nonClientInsets(dialog.style);
    int width = clientWidth + insets.left + insets.right;
    int height = clientHeight + insets.top + insets.bottom;
    SIZE screen = driver().screenSize();
    RECT work = TaskBar::workArea();
    // A dialog taller than the work area is cut to its height and widened by the scroll bar; the
    // widening stops at the work area's width, and one already wider gains nothing.
    const bool scrolls = height > work.bottom - work.top;
    if (scrolls) {
        width = std::min<int>(width + kDialogScrollBarWidth, std::max<int>(width, work.right - work.left));
        height = work.bottom - work.top;
    }
    int left = static_cast<int>(screen.cx - width) / 2;
    // Centred on the whole screen, then clamped: right and bottom first, left and top last, so a
    // larger window keeps its top-left inside the area. With a screen 320 high, work area 0 to 294
    // and height 290, top goes 15, then 4.
    left = std::max<int>(work.left, std::min<int>(left, work.right - width));
    int top = static_cast<int>(screen.cy - height) / 2;
    top = std::max<int>(work.top, std::min<int>(top, work.bottom - height));
    return Placement{RECT{left, top, left + width, top + height}, scrolls};
}

// Group boxes behind statics behind everything else; template order within each.
int layerOf(const ControlTemplate& control) {
    constexpr int kFront = 0, kStatic = 1, kGroupBox = 2;
    if (sameClassName(u"STATIC", control.className.c_str()))
        return kStatic;
    if (sameClassName(u"BUTTON", control.className.c_str()) && (control.style & BS_TYPEMASK) == BS_GROUPBOX)
        return kGroupBox;
    return kFront;
}

bool addControls(HWND hwnd, const DialogTemplate& dialog, HINSTANCE instance, BaseUnits base, HFONT font) {
    constexpr int kLayers = 3;
    // Each sendToBack puts its control below all moved so far, so fronts end on top, then statics,
    // with group boxes lowest; within a layer a later template control lies below an earlier one.
    std::vector<HWND> layers[kLayers];
    for (const ControlTemplate& control : dialog.controls) {
        RECT r = dialog.inPixels ? control.rect : toPixels(control.rect, base);
        HWND child = CreateWindowExW(control.exStyle, control.className.c_str(), control.text.c_str(),
                                     (control.style | WS_CHILD) & ~WS_POPUP, r.left, r.top, r.right - r.left,
                                     r.bottom - r.top, hwnd, reinterpret_cast<HMENU>(UINT_PTR(control.id)),
                                     instance, nullptr);
        if (!child)
            return false;
        // FALSE: no redraw, as the dialog is still hidden.
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        layers[layerOf(control)].push_back(child);
    }
    for (const std::vector<HWND>& layer : layers)
        for (HWND child : layer)
            windowManager().tree().sendToBack(child);
    // One geometry update after all the z-order moves.
    windowManager().geometryChanged();
    return true;
}

} // namespace

BaseUnits baseUnitsOf(HFONT font) {
    int sample = textWidth(font, kAverageSample, kSampleLetters);
    // Rounded to the nearest whole pixel.
    return BaseUnits{(sample / (kSampleLetters / 2) + 1) / 2, fontHeight(font)};
}

HFONT templateFont(const DialogTemplate& dialog) {
    return dialog.hasFont ? dialogFont(dialog.face, dialog.points) : defaultDialogFont();
}

HWND buildDialog(const DialogTemplate& dialog, HINSTANCE instance, HWND owner, const DialogSetup& setup,
                 LPARAM initParam) {
    registerDialogClass();
    BaseUnits base = baseUnitsOf(setup.font);
    RECT client = dialog.inPixels ? dialog.rect : toPixels(dialog.rect, base);
    const int contentHeight = client.bottom - client.top;
    const Placement placement = placedWindow(dialog, client.right - client.left, contentHeight);
    const RECT& place = placement.window;
    // Without WS_VISIBLE the dialog stays hidden while built; without WS_CHILD it is always
    // top-level.
    DWORD style = dialog.style & ~(WS_VISIBLE | WS_CHILD);
    HWND hwnd = CreateWindowExW(dialog.exStyle, kDialogClassName, dialog.caption.c_str(), style, place.left,
                                place.top, place.right - place.left, place.bottom - place.top, owner, nullptr,
                                instance, const_cast<DialogSetup*>(&setup));
    if (!hwnd)
        return nullptr;
    if (!addControls(hwnd, dialog, instance, base, setup.font)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // Done after the controls exist, with the full client height as the content height.
    if (placement.scrolls)
        makeScrolling(hwnd, contentHeight);
    setDialogDefaultId(hwnd, templateDefaultId(hwnd));
    HWND focus = firstTabStop(hwnd);
    // The focus goes to the first tab stop only when the procedure returns nonzero and that
    // control still exists; a zero return leaves whatever focus the procedure set.
    if (SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) && focus &&
        IsWindow(focus))
        SetFocus(focus);
    // One default drawn, whatever the template and the procedure left.
    showDefaultButton(hwnd);
    // The procedure may have destroyed the dialog; then null is returned.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

} // namespace platform
