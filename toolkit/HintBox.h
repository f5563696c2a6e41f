#pragma once
// The text ticker: a small child window that shows pages of text one after another, each rendered
// once into a bitmap of the box's size when it is added, held for a delay and then scrolled or
// flipped to the next, on its own window timer.

#include "data/PtrList.h"
#include "toolkit/ChildWindow.h"

class Bitmap;
class BitmapFont;

enum class HintBoxState : int32_t {
    Idle = 0,         // nothing shown: the box is only its background
    Showing = 1,      // the current page stands still at offset 0
    ScrollingOut = 2, // the current page moves out
    ScrollingIn = 3,  // the next page moves in
};

// Every value other than ScrollLeft and Flip behaves as ScrollUp.
enum class HintBoxMode : int32_t {
    ScrollLeft = 0, // 5 pixels a step
    ScrollUp = 1,   // 2 pixels a step
    Flip = 2,       // the next page replaces the current one at once
};

// Any other value leaves the page's text undrawn.
enum class HintBoxAlign : int32_t {
    Left = 0,
    Centre = 1,
    Right = 2,
};

class HintBox : public ChildWindow {
public:
    static constexpr LPCWSTR kClassName = u"HintBox";
    static constexpr UINT_PTR kTimerId = 12346;
    static constexpr UINT kTimerMs = 90;
    // A scrolling page moves once this has passed: on every second tick of the timer.
    static constexpr uint16_t kScrollDelayMs = 100;
    static constexpr int32_t kScrollLeftStep = 5;
    static constexpr int32_t kScrollUpStep = 2;
    // Repeats that outlast any screen.
    static constexpr uint16_t kRepeatForever = 65535;

    HintBox() = default;
    // Stops the timer and deletes the pages; the owner destroys the window first.
    ~HintBox() override;

    LRESULT windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void preRegisterClass(WNDCLASS& wndClass) override;
    // Called when the last run through the pages ends; nothing here.
    virtual void onFinished();

    // Makes the box as a visible child of parent and starts its timer. The font is the owner's and
    // must outlive the box. False when the window could not be made.
    bool create(HINSTANCE instance, HWND parent, int32_t x, int32_t y, int32_t width, int32_t height,
                BitmapFont* font, COLORREF background);
    // Replaces every page by one page of text and starts a run: repeats runs through all the pages,
    // each page held for pageDelay ms. Line feeds end rows.
    void setText(LPCWSTR text, uint16_t pageDelay, HintBoxMode mode, uint16_t repeats, HintBoxAlign align);
    // Renders text into a new last page; the running sequence takes it as it comes.
    void addPage(LPCWSTR text, HintBoxAlign align);

    // One transition of the page sequence, then an immediate repaint.
    void step();
    // The work of one tick of the box's timer.
    void onTimer();
    // Draws the current page at its offsets on the background.
    void paint();
    void startTimer();
    void stopTimer();
    void startDelay(uint16_t milliseconds);
    void clearDelay();

    HintBoxState state() const { return state_; }
    HintBoxMode mode() const { return mode_; }
    int32_t page() const { return page_; }
    int32_t pageCount() const { return pages_.count(); }
    const Bitmap* pageAt(int32_t index) const;
    uint16_t repeats() const { return repeats_; }
    int32_t xOffset() const { return xOffset_; }
    int32_t yOffset() const { return yOffset_; }
    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    COLORREF background() const { return background_; }

private:
    void deletePages();
    // Moves to the next page, or to the first of the next run; false when the last run has ended.
    bool advancePage();
    // The last run has ended: the box goes Idle and shows only its background.
    void finish();
    void repaintNow();

    uint32_t delayStart_ = 0;
    uint32_t delayLength_ = 0; // 0: no delay pending, and the timer does nothing
    HWND parent_ = nullptr;
    BitmapFont* font_ = nullptr; // not owned
    HintBoxState state_ = HintBoxState::Idle;
    HintBoxMode mode_ = HintBoxMode::ScrollLeft;
    int32_t width_ = 0;
    int32_t height_ = 0;
    PtrList pages_; // of Bitmap, owned
    COLORREF background_ = 0;
    uint16_t pageDelay_ = 0;
    uint16_t repeats_ = 0;
    int32_t page_ = 0;
    int32_t xOffset_ = 0;
    int32_t yOffset_ = 0;
};
