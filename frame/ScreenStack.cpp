#include "frame/ScreenStack.h"

#include "toolkit/WaitCursor.h"

#include <new>

ScreenStack::~ScreenStack() {
    // The screens and models still here when the program ends go with the process.
    for (PtrList::Node* node = pairs_.head(); node; node = node->next)
        delete static_cast<ScreenPair*>(node->item);
}

BOOL ScreenStack::processScreenStack(AppScreen*& screen, Model*& model, ScreenStackHost& host) {
    if (!screen)
        return TRUE;
    // The kind of the screen that was current when the step began, also after a resume.
    const ScreenKind currentKind = screen->kind();
    if (screen->isClosed() && !closeCurrent(currentKind, screen, model, host))
        return TRUE;
    // A request of a screen that has also ended went with it: only the screen current now counts.
    ScreenRequest request{};
    if (screen && screen->takeRequest(&request))
        coverCurrent(currentKind, request, screen, model, host);
    return TRUE;
}

bool ScreenStack::closeCurrent(ScreenKind closedKind, AppScreen*& screen, Model*& model,
                               ScreenStackHost& host) {
    WaitCursor cursor;
    cursor.begin();
    uint16_t firstValue = 0;
    uint32_t secondValue = 0;
    const uint16_t result = screen->screenResult(&firstValue, &secondValue);
    delete screen;
    screen = nullptr;
    delete model;
    model = nullptr;

    if (pairs_.count() == 0) {
        PostQuitMessage(0);
        return false;
    }
    auto* below = static_cast<ScreenPair*>(pairs_.itemAt(0));
    pairs_.removeAt(0);
    screen = below->screen;
    model = below->model;
    delete below;
    if (model)
        model->loadState();
    screen->onChildClosed(closedKind, result, firstValue, secondValue);
    cursor.end();
    host.onScreenClosed(closedKind, result, firstValue, secondValue);
    return true;
}

void ScreenStack::coverCurrent(ScreenKind currentKind, const ScreenRequest& request, AppScreen*& screen,
                               Model*& model, ScreenStackHost& host) {
    WaitCursor cursor;
    cursor.begin();
    // Without room for the record the request is dropped and the current pair stays as it is.
    if (!push(screen, model))
        return;
    screen->onSuspend(request.kind);
    if (model)
        model->saveState();
    screen = nullptr;
    model = nullptr;
    host.createScreen(request.kind);
    // A screen made right after a resume hears the kind of the screen that ended.
    if (screen)
        screen->onStart(currentKind, request.firstValue, request.secondValue);
}

bool ScreenStack::push(AppScreen* screen, Model* model) {
    auto* pair = new (std::nothrow) ScreenPair{screen, model};
    if (!pair)
        return false;
    // insertAt cannot put anything into an empty list.
    const BOOL pushed = pairs_.count() == 0 ? pairs_.append(pair) : pairs_.insertAt(pair, 0);
    if (!pushed)
        delete pair;
    return pushed != FALSE;
}
