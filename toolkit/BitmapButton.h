#pragma once
// The owner-drawn picture button of the screens: one of its four pictures centred on its background
// colour, composed off screen and copied to the button in one transfer.

#include "toolkit/Button.h"

class Bitmap;

class BitmapButton : public Button {
public:
    // Flags of create.
    static constexpr uint16_t kFlagPushFrame = 0x1;   // a push-button frame around the picture
    static constexpr uint16_t kFlagTransparent = 0x2; // the picture's key colour left out

    BitmapButton() = default;
    // Leaves the window as it is: the screen destroys it after the object.
    ~BitmapButton() override = default;

    LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Draws the pressed or normal picture (disabled ones while disabled); 1 when it was this button's.
    LRESULT drawItem(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The button's own repaint: always the not-pressed look. 1.
    virtual LRESULT onPaint(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    // The pictures are the screen's; any may be null (the button's area is then left undrawn).
    bool create(HWND owner, uint16_t commandId, int32_t x, int32_t y, int32_t width, int32_t height,
                const Bitmap* normal, const Bitmap* pressed, const Bitmap* disabled,
                const Bitmap* disabledPressed, uint16_t flags, COLORREF background);
    void setBitmaps(const Bitmap* normal, const Bitmap* pressed, const Bitmap* disabled,
                    const Bitmap* disabledPressed);
    // A disabled button shows its disabled pictures and drops its clicks.
    void setDisabled(uint8_t disabled);

    bool isDisabled() const { return disabled_ != 0; }
    uint16_t flags() const { return flags_; }
    COLORREF background() const { return background_; }

private:
    // Invalidates the whole button with erasing and repaints it at once.
    void repaint();

    const Bitmap* normal_ = nullptr;
    const Bitmap* pressed_ = nullptr;
    const Bitmap* disabledPicture_ = nullptr;
    const Bitmap* disabledPressed_ = nullptr;
    COLORREF background_ = 0;
    uint16_t flags_ = 0;
    uint8_t disabled_ = 0;
};
