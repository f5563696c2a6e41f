#pragma once
// A screen without a window of its own: it draws into the frame's main window and gets the messages
// that the frame hands to the current screen, one operation per kind of message.

#include "platform/platform.h"

class Model;

// The parameter of a redraw request. Pointer-sized, so that nothing a model passes is ever cut short;
// the game names one actor by its place in the model's actor list (see the game screen), never by
// its address.
using RedrawParam = uintptr_t;

class View {
public:
    View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    // Releases the window's context; the window and the model are not the view's.
    virtual ~View();

    virtual Model* model() const { return model_; }
    // Invalidates the whole client area, without erasing.
    virtual void redraw(uint32_t flags, RedrawParam parameter);

    // The message operations; each default gives the message to DefWindowProcW.
    virtual LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onLButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onLButtonDblClk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onKeyDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onKeyUp(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT onOtherMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // wParam is the menu about to open.
    virtual LRESULT onInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Binds the view to the window and the model and takes the window's context for the view's life.
    HDC attach(HWND window, Model* model);

    HWND window() const { return window_; }
    HDC windowDC() const { return windowDC_; }

private:
    HWND window_ = nullptr;
    Model* model_ = nullptr; // not owned: the screen stack deletes it right after the screen
    HDC windowDC_ = nullptr;
};
