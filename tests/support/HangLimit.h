#pragma once
// How long a test waits for what must come (a child's end, a thread's wake-up, a window) before it
// calls it hung. It only catches a hang: on a busy machine, with the tests at a low priority, what
// takes a second alone can take minutes.

#include <chrono>

#include "platform/types.h"

namespace testsupport {

inline constexpr std::chrono::seconds kHangLimit = std::chrono::minutes(10);
// The same, for the platform's own waits.
inline constexpr DWORD kHangMs = DWORD(std::chrono::milliseconds(kHangLimit).count());

} // namespace testsupport
