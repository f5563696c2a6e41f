#pragma once
// Loads a text of the string table into a caller's fixed buffer.

#include "platform/types.h"

constexpr int kResStringSize = 1024;

// buffer holds kResStringSize units; only the low 16 bits of id count. Answers the buffer, or null
// when the text is absent or empty; the buffer always ends terminated and is empty after a miss.
LPWSTR loadResString(LPWSTR buffer, UINT id);
