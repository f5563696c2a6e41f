#pragma once
// The suspended screen and model pairs below the current one, and the step that runs after every
// dispatched message: it deletes an ended screen and resumes the pair below, then carries out a
// pending request by covering the current pair with a new screen from the frame's factory.

#include "data/PtrList.h"
#include "frame/AppScreen.h"
#include "frame/Model.h"

struct ScreenPair {
    AppScreen* screen;
    Model* model;
};

// What the step needs of the frame besides its current pair.
class ScreenStackHost {
public:
    virtual ~ScreenStackHost() = default;
    // Makes the screen and model of kind and leaves them as the current pair, or leaves both null.
    virtual void createScreen(ScreenKind kind) = 0;
    // The application's reaction to an ended screen, after the pair below has been resumed.
    virtual void onScreenClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                                uint32_t secondValue) = 0;
};

class ScreenStack {
public:
    ScreenStack() = default;
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;
    // Frees the pair records, never the screens and models in them.
    ~ScreenStack();

    // One step on the frame's current pair (which is never on the stack); always TRUE.
    BOOL processScreenStack(AppScreen*& screen, Model*& model, ScreenStackHost& host);

    int32_t depth() const { return pairs_.count(); }
    // The pair at index (0 is the top), or null.
    const ScreenPair* pairAt(int32_t index) const {
        return static_cast<const ScreenPair*>(pairs_.itemAt(index));
    }

private:
    // Deletes the ended pair and resumes the one below; false when nothing was below and the program quits.
    bool closeCurrent(ScreenKind closedKind, AppScreen*& screen, Model*& model, ScreenStackHost& host);
    void coverCurrent(ScreenKind currentKind, const ScreenRequest& request, AppScreen*& screen, Model*& model,
                      ScreenStackHost& host);
    bool push(AppScreen* screen, Model* model);

    PtrList pairs_; // of ScreenPair, top at index 0; the records are the stack's, what they point to is not
};
