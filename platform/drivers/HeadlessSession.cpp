/*
 * Runs the window system under a fresh HeadlessDriver for tests. The driver registry owns the
 * driver, and the session keeps a raw pointer to it. Input methods push events into the router and
 * drain them at once. runUntilIdle and advance dispatch posted messages and move the virtual clock
 * from one deadline to the next. When the program runs a loop of its own, its waits reach the
 * driver's wait handler. The session fills that handler with a script, a menu chooser or its queue
 * of steps, each step followed by a wait of the clock.
 */
#include "HeadlessSession.h"

#include "automation/HeadlessScript.h"
#include "automation/MenuChooser.h"
#include "dialogs/DialogScroll.h"
#include "dialogs/ScriptedAnswers.h"
#include "gdi/ScreenSurface.h"
#include "platform/dialogs.h"
#include "window/TaskBar.h"
#include "window/WindowManager.h"

namespace platform {

HeadlessSession::HeadlessSession() {
    auto fresh = std::make_unique<HeadlessDriver>();
    // The pointer is taken before the move, because installDriver leaves fresh empty.
    driver_ = fresh.get();
    installDriver(std::move(fresh));
    windowManager().reset();
    // Nothing an earlier run drew is left on the screen.
    clearScreenSurface();
    scriptedAnswers().clear();
}

HeadlessSession::~HeadlessSession() {
    windowManager().reset();
}

HWND HeadlessSession::startShell() {
    return TaskBar::start();
}

// Routed at once, so input and the program's own posts keep the order in which the test made them.
void HeadlessSession::push(const InputEvent& event) {
    windowManager().input().push(event);
    windowManager().input().drain();
}

void HeadlessSession::key(UINT vk, WCHAR ch) {
    pressKey(*this, vk, ch);
}

void HeadlessSession::keyDown(UINT vk, WCHAR ch) {
    push(InputEvent{InputEvent::Kind::KeyDown, vk, ch});
}

void HeadlessSession::keyUp(UINT vk) {
    push(InputEvent{InputEvent::Kind::KeyUp, vk});
}

void HeadlessSession::type(const std::u16string& text) {
    for (char16_t ch : text)
        push(InputEvent{InputEvent::Kind::Char, 0, ch});
}

void HeadlessSession::tap(int x, int y) {
    tapAt(*this, x, y);
}

void HeadlessSession::stylusDown(int x, int y) {
    push(InputEvent{InputEvent::Kind::StylusDown, 0, 0, x, y});
}

void HeadlessSession::stylusMove(int x, int y) {
    push(InputEvent{InputEvent::Kind::StylusMove, 0, 0, x, y});
}

void HeadlessSession::stylusUp(int x, int y) {
    push(InputEvent{InputEvent::Kind::StylusUp, 0, 0, x, y});
}

void HeadlessSession::loseFocus() {
    push(InputEvent{InputEvent::Kind::FocusLost});
}

void HeadlessSession::gainFocus() {
    push(InputEvent{InputEvent::Kind::FocusGained});
}

void HeadlessSession::requestClose() {
    push(InputEvent{InputEvent::Kind::CloseRequest});
}

bool HeadlessSession::chooseMenu(const std::u16string& path, std::string* error) {
    MenuChooser chooser(path);
    // The handler set before this call (a script, steps) is saved and put back before returning,
    // so it keeps serving after the menu.
    HeadlessDriver::WaitHandler previous = driver_->waitHandler();
    // The menu's own loop waits for the next tap; anything else that waits is left to the test.
    driver_->setWaitHandler([&](InputSink& sink, std::optional<uint32_t> deadline) {
        // A wait the chooser acts on is its own. Any other wait goes to the earlier handler, and
        // with none the run is ended as the host would end it.
        if (chooser.step(sink))
            return;
        if (previous)
            previous(sink, deadline);
        else
            driver_->endRun(sink);
    });
    InputRouter& input = windowManager().input();
    // The first step goes straight to the router; runUntilIdle then dispatches until the menu's
    // loop waits again.
    if (chooser.step(input))
        input.drain();
    bool ran = runUntilIdle();
    driver_->setWaitHandler(previous);
    if (error)
        *error = chooser.error();
    // False when the message limit was hit, even if the chooser reached its entry.
    return ran && chooser.succeeded();
}

bool HeadlessSession::runUntilIdle() {
    MSG msg;
    for (int count = 0; count < kMessageLimit; ++count) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            return true;
        // WM_QUIT is not dispatched; its wParam is kept as the quit code and the run counts as
        // finished.
        if (msg.message == WM_QUIT) {
            quit_ = true;
            quitCode_ = static_cast<int>(msg.wParam);
            return true;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return false;
}

bool HeadlessSession::advance(uint32_t ms) {
    MessagePump& pump = windowManager().pump();
    uint64_t target = windowManager().pacer().now() + ms;
    if (!runUntilIdle())
        return false;
    // The clock jumps to each deadline up to the target in turn, with a run until idle at each.
    // Example: from 0, advance(40) with timers due at 16 and 32 sets the clock to 16, then 32,
    // then 40.
    for (;;) {
        std::optional<uint64_t> next = pump.nextDeadline();
        if (!next || *next > target)
            break;
        driver_->virtualClock().setTickCount(static_cast<uint32_t>(*next));
        if (!runUntilIdle())
            return false;
    }
    driver_->virtualClock().setTickCount(static_cast<uint32_t>(target));
    return runUntilIdle();
}

void HeadlessSession::follow(HeadlessScript& script) {
    VirtualClock* clock = &driver_->virtualClock();
    driver_->setWaitHandler([&script, clock](InputSink& sink, std::optional<uint32_t> deadline) {
        script.onWait(sink, deadline, *clock);
    });
}

void HeadlessSession::whenWaiting(std::function<void()> step) {
    // Each call queues a step and installs the session's own handler, replacing a script set with
    // follow.
    steps_.push_back(Step{std::move(step), std::nullopt});
    driver_->setWaitHandler(
        [this](InputSink& sink, std::optional<uint32_t> deadline) { onWait(sink, deadline); });
}

void HeadlessSession::thenWait(uint32_t ms) {
    if (steps_.empty())
        whenWaiting([] {});
    steps_.back().waitMs = ms;
}

void HeadlessSession::onWait(InputSink& sink, std::optional<uint32_t> deadline) {
    // Counted from the first wait after the step, whatever the step did to the clock.
    if (owedWaitMs_) {
        // Example: a step that ends at tick 200 with a wait of 500 gives a target of 700.
        waitTarget_ = now() + *owedWaitMs_;
        owedWaitMs_.reset();
    }
    if (waitTarget_) {
        // A paced wait passes the program's deadline, so the clock stops there first. An unpaced
        // wait reaches the target in one jump. The target is dropped once reached.
        if (driver_->virtualClock().advanceTowards(*waitTarget_, pacedWait_ ? deadline : std::nullopt))
            waitTarget_.reset();
        return;
    }
    if (steps_.empty()) {
        // With no step and no wait left, the run is ended.
        driver_->endRun(sink);
        return;
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    pacedWait_ = step.waitMs.has_value();
    // Without thenWait, one frame of kVirtualFrameMs follows the step.
    owedWaitMs_ = step.waitMs.value_or(kVirtualFrameMs);
    step.run();
}

void HeadlessSession::answerNext(int button, const std::u16string& text) {
    answerNextDialog(button, text);
}

HWND HeadlessSession::topDialog() const {
    return platform::topDialog();
}

HWND HeadlessSession::dialogControl(int id) const {
    return platform::dialogControl(id);
}

bool HeadlessSession::tapWindow(HWND window) {
    RECT place;
    if (!GetWindowRect(window, &place))
        return false;
    tapCentre(*this, place);
    return true;
}

bool HeadlessSession::click(int id) {
    // Scrolled first, so the rect read for the tap is where the control now shows.
    scrollIntoView(topDialog(), dialogControl(id));
    return tapWindow(dialogControl(id));
}

bool HeadlessSession::isChecked(int id) const {
    // Only BST_CHECKED counts; an indeterminate box reads as unchecked.
    return SendMessageW(dialogControl(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::u16string HeadlessSession::controlText(int id) const {
    HWND control = dialogControl(id);
    // One extra place for the terminating null, then cut to the count copied: "Hi" gets a buffer
    // of 3 and ends at size 2.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

uint32_t HeadlessSession::now() const {
    return driver_->virtualClock().tickCount();
}

std::vector<WindowInfo> HeadlessSession::windows() const {
    return listWindows();
}

uint32_t HeadlessSession::pixel(int x, int y) const {
    return screenPixel(x, y);
}

bool HeadlessSession::saveScreenshot(const std::string& path) const {
    return writeScreenshot(path);
}

} // namespace platform
