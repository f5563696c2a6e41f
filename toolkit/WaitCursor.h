#pragma once
// The wait cursor for the length of one slow step.

#include "platform/platform.h"

class WaitCursor {
public:
    WaitCursor() = default;
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    virtual ~WaitCursor() { end(); }

    void begin();
    void end();

private:
    HCURSOR previous_ = nullptr;
    uint8_t active_ = 0;
};
