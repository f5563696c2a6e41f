#pragma once
// The frame with the stack of suspended screen and model pairs. After every dispatched message the
// application's loop runs one step of the stack; the screen factory and the reaction to an ended
// screen are the application's.

#include "frame/FrameWindow.h"
#include "frame/ScreenStack.h"

class ScreenFrame : public FrameWindow, public ScreenStackHost {
public:
    // Frees the stack's nodes only: the pairs end with the process.
    ~ScreenFrame() override = default;

    // One step of the stack on the current pair; always TRUE.
    virtual BOOL processScreenStack();
    // Makes nothing here.
    void createScreen(ScreenKind kind) override;
    void onScreenClosed(ScreenKind closedKind, uint32_t result, uint16_t firstValue,
                        uint32_t secondValue) override;

    const ScreenStack& screenStack() const { return screenStack_; }

private:
    ScreenStack screenStack_;
};
