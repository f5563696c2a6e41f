#pragma once
// A registered window class: the fields of its WNDCLASSW, with its own copy of the name.

#include "platform/window.h"

#include <string>

namespace platform {

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    WNDCLASSW fields{}; // lpszClassName points into name; lpszMenuName is not kept
    bool system = false;
};

} // namespace platform
