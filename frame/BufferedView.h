#pragma once
// A view that draws only into a back buffer of the client area's size and copies the invalid part
// of it to the window on paint. Screens draw in paint and invalidate what they changed.

#include "frame/View.h"
#include "toolkit/BitmapCache.h"

class ScreenLayout;

class BufferedView : public View {
public:
    // Paint flags that ask for everything; a redraw with flags 0 means this.
    static constexpr uint16_t kPaintAll = 0xFFFF;

    enum BackgroundMode : uint32_t {
        SolidColour = 0,
        TiledPicture = 1, // no screen uses it
    };

    // The display-mode commands; accepted and stored, nothing draws differently for them.
    static constexpr uint16_t kDisplayModeCommands[] = {62200, 62400, 62600, 62800, 63000};

    BufferedView() = default;
    // Puts back the contexts' first bitmaps and frees the buffer, the contexts and the view's pictures.
    ~BufferedView() override;

    // Makes the back buffer and the scratch context; called once, right after construction. Nothing is
    // checked: what could not be made stays null and drawing through it does nothing.
    void create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout);

    // Paints the low 16 bits of flags (0 meaning everything) into the back buffer; the window sees it
    // only through what paint invalidates.
    void redraw(uint32_t flags, RedrawParam parameter) override;
    LRESULT onCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Copies exactly the invalid rectangle from the back buffer; 1.
    LRESULT onPaint(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onLButtonDown(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onTimer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT onInitMenuPopup(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

    // May the screen end with this result? A screen that asks the player first overrides it.
    virtual BOOL mayClose(uint32_t result);
    // Copies from the source's top-left corner and invalidates the destination rectangle.
    virtual void drawBitmap(HDC destination, HDC source, int32_t x, int32_t y, int32_t width, int32_t height);
    // Draws what the flags ask for into dc; each screen overrides it to draw itself.
    virtual void paint(HDC dc, uint16_t flags, RedrawParam parameter);
    virtual void setDisplayMode(uint16_t mode);

    // Draws last + 1 digits of value with leading zeros, the lowest at position last, one pixel apart;
    // higher digits are dropped. digits holds the pictures of 0 to 9. The last digit stays selected in
    // the scratch context.
    void drawNumber(HDC destination, uint32_t value, const Bitmap* digits, int32_t x, int32_t y,
                    int32_t last);
    // Fills the rectangle in the background mode; 1.
    BOOL paintBackground(HDC dc, const RECT& rect);
    void setBackground(uint32_t mode, COLORREF colour);
    void setBackgroundPicture(uint16_t bitmapId) { backgroundPicture_ = bitmapId; }

    // Selects the scratch context's first bitmap back, so that no picture of the screen is still
    // selected when it is deleted (a selected bitmap cannot be deleted and would be left behind).
    // Every screen's destructor calls it before it frees its own pictures.
    void releaseScratchPicture();

    HINSTANCE instance() const { return instance_; }
    const ScreenLayout* layout() const { return layout_; }
    HDC scratchDC() const { return scratchDC_; }
    HDC backDC() const { return backDC_; }
    uint16_t displayMode() const { return displayMode_; }
    bool isClosed() const { return closed_ != 0; }

protected:
    // Set by the screen's end; read by the screen stack.
    uint8_t closed_ = 0;

private:
    void tileBackground(HDC dc, const RECT& rect);

    HINSTANCE instance_ = nullptr;
    uint16_t displayMode_ = 0;
    const ScreenLayout* layout_ = nullptr; // the program's, shared by every screen
    COLORREF backgroundColour_ = 0;
    uint16_t backgroundPicture_ = 0;
    uint32_t backgroundMode_ = SolidColour;
    BitmapCache bitmaps_;
    HBITMAP scratchFirstBitmap_ = nullptr;
    HDC scratchDC_ = nullptr;
    HBITMAP backBitmap_ = nullptr;
    HDC backDC_ = nullptr;
    HBITMAP backFirstBitmap_ = nullptr;
};
