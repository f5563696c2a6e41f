/*
 * Keeps the screen's owned child controls, turns timer ticks into seconds of play, and holds one
 * pending screen request and one end result for the screen stack to collect. endScreen asks the
 * virtual mayClose before storing anything and setting closed_, and takeRequest hands each request
 * out once.
 */
#include "frame/Screen.h"

#include "frame/ScreenModel.h"

namespace {

constexpr uint32_t kTimerCallsPerSecond = 5;

// Shared by every screen of the program.
uint32_t g_timerCalls = 0;

} // namespace

Screen::~Screen() {
    destroyChildren();
}

void Screen::create(HINSTANCE instance, HWND window, Model* model, const ScreenLayout* layout) {
    BufferedView::create(instance, window, model, layout);
    onInitialUpdate();
}

void Screen::onInitialUpdate() {}

void Screen::paint(HDC dc, uint16_t flags, RedrawParam) {
    if (!(flags & kBackgroundFlag))
        return;
    RECT client{};
    GetClientRect(window(), &client);
    paintBackground(dc, client);
    // The next paint then copies the freshly filled background out of the back buffer.
    InvalidateRect(window(), &client, FALSE);
}

LRESULT Screen::onTimer(HWND, UINT, WPARAM, LPARAM) {
    ++g_timerCalls;
    // The counter is shared, so with the frame's 200 ms timer five calls make one second; the
    // tenth call overall gives the second tick.
    if (g_timerCalls % kTimerCallsPerSecond != 0)
        return 0;
    // Models that are not ScreenModels get no tick.
    if (auto* screenModel = dynamic_cast<ScreenModel*>(model()))
        screenModel->secondTick();
    return 0;
}

void Screen::addChild(uint16_t commandId, HWND window) {
    children_.append(new ChildControl{commandId, window});
}

void Screen::showChildren(int showCommand) {
    for (PtrList::Node* node = children_.head(); node; node = node->next)
        ShowWindow(static_cast<ChildControl*>(node->item)->window, showCommand);
}

void Screen::destroyChildren() {
    // Always takes the head, destroying the window before its record is freed.
    while (children_.count() > 0) {
        auto* child = static_cast<ChildControl*>(children_.itemAt(0));
        DestroyWindow(child->window);
        delete child;
        children_.removeAt(0);
    }
}

void Screen::requestScreen(ScreenKind kind, uint16_t firstValue, uint32_t secondValue) {
    request_ = makeScreenRequest(kind, firstValue, secondValue);
    requestPending_ = 1;
}

bool Screen::takeRequest(ScreenRequest* out) {
    if (!requestPending_)
        return false;
    *out = request_;
    requestPending_ = 0;
    return true;
}

void Screen::endScreen(uint16_t result, uint16_t firstValue, uint32_t secondValue) {
    if (!mayClose(result))
        return;
    result_ = result;
    resultFirstValue_ = firstValue;
    resultSecondValue_ = secondValue;
    closed_ = 1;
}

uint16_t Screen::screenResult(uint16_t* firstValue, uint32_t* secondValue) const {
    if (firstValue)
        *firstValue = resultFirstValue_;
    if (secondValue)
        *secondValue = resultSecondValue_;
    return result_;
}
