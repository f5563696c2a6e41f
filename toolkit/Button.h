#pragma once
// A child window made from the platform's push button that turns its click into the owner's
// WM_COMMAND with the button's own command id, so a screen handles a button like a menu command.

#include "toolkit/Window.h"

class Button : public Window {
public:
    static constexpr LPCWSTR kClassName = u"ZORVA_BUTTON";

    Button() = default;
    // Leaves the window as it is: the screen destroys it.
    ~Button() override = default;

    // The click turned into the owner's command, WM_DRAWITEM to drawItem, the rest to the platform's
    // button procedure.
    LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Owner drawing is the subclass's; the plain button draws nothing and answers 0.
    virtual LRESULT drawItem(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // Registers the button class (once; later buttons use it) and makes the child window of owner.
    // commandId must not be 0. False when the window could not be made.
    bool create(HWND owner, uint16_t commandId, int32_t x, int32_t y, int32_t width, int32_t height,
                LPCWSTR caption);

    HWND owner() const { return owner_; }
    uint16_t commandId() const { return commandId_; }

private:
    HWND owner_ = nullptr;
    uint16_t commandId_ = 0;
    WNDPROC systemProc_ = nullptr; // the platform's button procedure
};
