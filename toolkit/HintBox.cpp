/*
 * Runs the ticker as a small state machine. setText and addPage render pages into bitmaps, step
 * makes each change of state, and onTimer, fed by a 90 ms window timer, waits out the current
 * delay and moves a scrolling page. The timer acts only once delayLength_ ms have passed since
 * delayStart_. paint composes the background and the current page offscreen and copies them to the
 * window in one blit.
 */
#include "toolkit/HintBox.h"

#include "toolkit/Bitmap.h"
#include "toolkit/BitmapFont.h"
#include "toolkit/GdiObject.h"
#include "toolkit/MemoryDC.h"
#include "toolkit/OffscreenBuffer.h"

#include <string>

namespace {

constexpr char16_t kRowEnd = u'\n';

// The brush lives only for the fill, and GdiObject deletes it on return.
void fillSolid(HDC dc, int width, int height, COLORREF colour) {
    const RECT all{0, 0, width, height};
    GdiObject brush(CreateSolidBrush(colour));
    FillRect(dc, &all, static_cast<HBRUSH>(brush.handle()));
}

} // namespace

HintBox::~HintBox() {
    stopTimer();
    deletePages();
}

LRESULT HintBox::windowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_TIMER:
        // Other timers of the window are ignored.
        if (wParam == kTimerId)
            onTimer();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        // Here these only validate the region, and paint draws through a context of its own.
        BeginPaint(hwnd, &paintStruct);
        paint();
        EndPaint(hwnd, &paintStruct);
        return 0;
    }
    case WM_COMMAND:
    case WM_CLOSE:
    case WM_INITMENUPOPUP:
        // The box sits on the main window: its menus and its close are the main window's.
        return SendMessageW(parent_, msg, wParam, lParam);
    default:
        return ChildWindow::windowProc(hwnd, msg, wParam, lParam);
    }
}

void HintBox::preRegisterClass(WNDCLASS& wndClass) {
    wndClass.lpszClassName = kClassName;
    // Every paint covers the whole box.
    wndClass.hbrBackground = nullptr;
}

void HintBox::onFinished() {}

bool HintBox::create(HINSTANCE instance, HWND parent, int32_t x, int32_t y, int32_t width, int32_t height,
                     BitmapFont* font, COLORREF background) {
    background_ = background;
    if (!createWindow(instance, parent))
        return false;
    MoveWindow(handle(), x, y, width, height, FALSE);
    state_ = HintBoxState::Idle;
    parent_ = parent;
    font_ = font;
    width_ = width;
    height_ = height;
    // The timer ticks from now on but does nothing until a step starts a delay, because startTimer
    // clears it.
    startTimer();
    return true;
}

void HintBox::setText(LPCWSTR text, uint16_t pageDelay, HintBoxMode mode, uint16_t repeats,
                      HintBoxAlign align) {
    if (!handle())
        return;
    deletePages();
    pageDelay_ = pageDelay;
    repeats_ = repeats;
    mode_ = mode;
    // Idle makes step start the run. With repeats 0 the page is built but the box stays Idle.
    state_ = HintBoxState::Idle;
    addPage(text, align);
    page_ = 0;
    step();
}

void HintBox::addPage(LPCWSTR text, HintBoxAlign align) {
    if (!handle() || !font_)
        return;

    // Each row becomes a zero-terminated text of its own.
    std::u16string rows = text ? text : u"";
    int32_t rowCount = 1;
    for (char16_t& unit : rows) {
        if (unit == kRowEnd) {
            unit = 0;
            ++rowCount;
        }
    }
    SIZE cell{};
    font_->maxGlyphSize(&cell);
    const int32_t rowHeight = cell.cy;
    // Rows that do not fit are cut at the top and the bottom alike.
    int32_t y = (height_ - rowCount * rowHeight) / 2;

    auto* page = new Bitmap;
    // Pages are made compatible with the parent's context. Without a bitmap the text is dropped
    // and no page is added.
    HDC parentDC = GetDC(parent_);
    const bool made = page->createCompatible(parentDC, width_, height_);
    ReleaseDC(parent_, parentDC);
    if (!made) {
        delete page;
        return;
    }

    HDC boxDC = GetDC(handle());
    {
        MemoryDC pageDC(boxDC, page->handle());
        fillSolid(pageDC.handle(), width_, height_, background_);
        const char16_t* row = rows.c_str();
        for (int32_t i = 0; i < rowCount; ++i) {
            // The answer of the call with true is taken as the row's width. On a 100-wide box a
            // 60-wide row starts at 20 when centred and at 40 when right-aligned.
            const int32_t rowWidth = font_->drawText(row, pageDC.handle(), 0, y, true);
            switch (align) {
            case HintBoxAlign::Left:
                font_->drawText(row, pageDC.handle(), 0, y, false);
                break;
            case HintBoxAlign::Centre:
                font_->drawText(row, pageDC.handle(), (width_ - rowWidth) / 2, y, false);
                break;
            case HintBoxAlign::Right:
                font_->drawText(row, pageDC.handle(), width_ - rowWidth, y, false);
                break;
            }
            y += rowHeight;
            // Steps past the row and its terminator; the last row ends at the string's own
            // terminator.
            row += std::char_traits<char16_t>::length(row) + 1;
        }
    }
    ReleaseDC(handle(), boxDC);
    pages_.append(page);
}

void HintBox::step() {
    switch (state_) {
    case HintBoxState::Idle:
        if (repeats_ > 0) {
            startDelay(pageDelay_);
            xOffset_ = 0;
            yOffset_ = 0;
            state_ = HintBoxState::Showing;
        }
        break;
    case HintBoxState::Showing:
        if (mode_ != HintBoxMode::Flip) {
            startDelay(kScrollDelayMs);
            state_ = HintBoxState::ScrollingOut;
        } else if (!advancePage()) {
            finish();
        }
        break;
    case HintBoxState::ScrollingOut:
        if (!advancePage()) {
            finish();
            break;
        }
        // The new page waits just outside the right or the bottom edge.
        if (mode_ == HintBoxMode::ScrollLeft)
            xOffset_ = width_;
        else
            yOffset_ = height_;
        // The scroll delay set on leaving Showing stays in force for the way in.
        state_ = HintBoxState::ScrollingIn;
        break;
    case HintBoxState::ScrollingIn:
        xOffset_ = 0;
        yOffset_ = 0;
        startDelay(pageDelay_);
        state_ = HintBoxState::Showing;
        break;
    }
    // Every transition repaints at once, including finish, which leaves only the background.
    repaintNow();
}

void HintBox::onTimer() {
    const uint32_t now = GetTickCount();
    // Elapsed time in unsigned arithmetic, so the wrap of the tick count neither flips pages on every
    // tick nor freezes them.
    if (delayLength_ == 0 || now - delayStart_ < delayLength_)
        return;
    // Restarting the same delay makes a scrolling page move once every kScrollDelayMs.
    delayStart_ = now;

    if (state_ == HintBoxState::Showing) {
        step();
        return;
    }
    if (mode_ == HintBoxMode::ScrollLeft)
        xOffset_ -= kScrollLeftStep;
    else
        yOffset_ -= kScrollUpStep;
    // With a width of 100 and scrolling left, the old page moves 0, -5, and on until -105 leaves
    // the box. The new page starts at 100, and when a move reaches -5, step puts it at 0.
    if (state_ == HintBoxState::ScrollingOut) {
        // The page has left the box entirely.
        if (xOffset_ + width_ < 0 || yOffset_ + height_ < 0)
            step();
    } else if (state_ == HintBoxState::ScrollingIn) {
        // The next move would take the page past its resting place: it rests there instead.
        if (xOffset_ < 0 || yOffset_ < 0)
            step();
    }
    repaintNow();
}

void HintBox::paint() {
    HDC dc = GetDC(handle());
    {
        OffscreenBuffer buffer(dc, width_, height_);
        fillSolid(buffer.handle(), width_, height_, background_);
        const Bitmap* current = pageAt(page_);
        if (current && state_ != HintBoxState::Idle) {
            MemoryDC pageDC(dc, current->handle());
            // The offsets shift the page; the part outside the buffer is clipped, and the
            // uncovered area keeps its fill.
            BitBlt(buffer.handle(), xOffset_, yOffset_, width_, height_, pageDC.handle(), 0, 0, SRCCOPY);
        }
        BitBlt(dc, 0, 0, width_, height_, buffer.handle(), 0, 0, SRCCOPY);
    }
    ReleaseDC(handle(), dc);
}

void HintBox::startTimer() {
    clearDelay();
    SetTimer(handle(), kTimerId, kTimerMs, nullptr);
}

void HintBox::stopTimer() {
    clearDelay();
    KillTimer(handle(), kTimerId);
}

void HintBox::startDelay(uint16_t milliseconds) {
    delayStart_ = GetTickCount();
    delayLength_ = milliseconds;
}

void HintBox::clearDelay() {
    delayStart_ = 0;
    delayLength_ = 0;
}

const Bitmap* HintBox::pageAt(int32_t index) const {
    return static_cast<const Bitmap*>(pages_.itemAt(index));
}

void HintBox::deletePages() {
    while (pages_.count() > 0) {
        // Always the first item, deleted before it is removed, until the list is empty.
        delete static_cast<Bitmap*>(pages_.itemAt(0));
        pages_.removeAt(0);
    }
}

bool HintBox::advancePage() {
    if (page_ + 1 < pages_.count()) {
        ++page_;
        return true;
    }
    // repeats counts runs. With 3 pages and repeats 2 the pages go 0, 1, 2, 0, 1, 2 and then the
    // run ends; repeats 1 gives one run.
    if (repeats_ > 1) {
        page_ = 0;
        --repeats_;
        return true;
    }
    return false;
}

void HintBox::finish() {
    clearDelay();
    state_ = HintBoxState::Idle;
    onFinished();
}

void HintBox::repaintNow() {
    RECT client{};
    GetClientRect(handle(), &client);
    InvalidateRect(handle(), &client, TRUE);
    UpdateWindow(handle());
}
