#pragma once
// A plain child window object: everything as Window has it.

#include "toolkit/Window.h"

class ChildWindow : public Window {
public:
    ChildWindow() = default;
    // Leaves the window as it is: the owner destroys it.
    ~ChildWindow() override = default;
};
