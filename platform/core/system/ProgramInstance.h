#pragma once
// The program's own instance handle: one fixed value for the whole run, handed to WinMain and answered
// by GetModuleHandleW(NULL).

#include "platform/types.h"

namespace platform {

// Kind 0 belongs to no handle table, so this value can never alias a table's handle.
constexpr uintptr_t kProgramInstanceValue = 0x00010000;

inline HINSTANCE programInstance() {
    return reinterpret_cast<HINSTANCE>(kProgramInstanceValue);
}

} // namespace platform
