#pragma once
// A buffered view that owns child controls on the main window, draws its background on request, and
// asks for another screen or ends itself; the screen stack carries both out after the message.

#include "data/PtrList.h"
#include "frame/BufferedView.h"
#include "frame/ScreenRequest.h"

class Screen : public BufferedView {
public:
    // Paint flag of the background, on every screen.
    static constexpr uint16_t kBackgroundFlag = 0x8000;

    Screen() = default;
    // Destroys the child controls' windows. A concrete screen's destructor has already freed its own
    // pictures, after releaseScratchPicture.
    ~Screen() override;

    // Makes the view ready to draw, then onInitialUpdate.
    void create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout);
    // Where a screen sets its background, makes its controls and asks for its first full redraw.
    virtual void onInitialUpdate();

    // Fills the client area with the background for kBackgroundFlag; other bits are the screens' own.
    void paint(HDC dc, uint16_t flags, RedrawParam parameter) override;
    // Every fifth call, counted over all screens, is one second of the model's play time.
    LRESULT onTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    void addChild(uint16_t commandId, HWND window);
    // ShowWindow on every control, in the order they were added.
    void showChildren(int showCommand);
    void destroyChildren();

    // Replaces a request that is still pending.
    void requestScreen(ScreenKind kind, uint16_t firstValue, uint32_t secondValue);
    // Copies a pending request out and clears it; false (out untouched) when none is pending.
    bool takeRequest(ScreenRequest* out);
    // Ends the screen unless mayClose refuses the result; ending again replaces result and values.
    void endScreen(uint16_t result, uint16_t firstValue, uint32_t secondValue);
    // Fills the values that are asked for; either may be null.
    uint16_t screenResult(uint16_t* firstValue, uint32_t* secondValue) const;

    ScreenKind kind() const { return kind_; }
    // Set by the factory right after the screen is created.
    void setKind(ScreenKind kind) { kind_ = kind; }
    int32_t childCount() const { return children_.count(); }

private:
    struct ChildControl {
        uint16_t commandId; // the id the control sends; kept for reference only
        HWND window;
    };

    PtrList children_; // of ChildControl, owned
    ScreenRequest request_{};
    uint8_t requestPending_ = 0;
    ScreenKind kind_ = ScreenKind::MainMenu;
    uint16_t resultFirstValue_ = 0;
    uint32_t resultSecondValue_ = 0;
    uint16_t result_ = 0;
};
