#pragma once
// A dialog template read into plain values: the dialog and its controls, in template order.

#include "platform/dialogs.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ControlTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{}; // dialog units, or pixels for a dialog made in pixels
    WORD id = 0;
    std::u16string className;
    std::u16string text; // an ordinal text reads as "#123"
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect{};
    std::u16string caption;
    bool hasFont = false;
    WORD points = 0;
    std::u16string face;
    std::vector<ControlTemplate> controls;
    bool inPixels = false; // made by the platform itself (message boxes), not read from a template
};

// Reads at most size bytes; nothing for a template that is damaged or ends early, or that asks for a
// menu or a window class of its own (no dialog of this platform has either).
std::optional<DialogTemplate> readDialogTemplate(const uint8_t* data, size_t size);

} // namespace platform
