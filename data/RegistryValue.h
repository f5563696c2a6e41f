#pragma once
// The game's registry values: REG_BINARY values under one key below HKEY_CURRENT_USER.

#include "platform/types.h"

// String-table id of the game's key path below HKEY_CURRENT_USER.
constexpr UINT kGameKeyStringId = 61810;

// Loads the game's key path into buffer (kResStringSize units); null when the text is missing.
LPWSTR loadGameKey(LPWSTR buffer);

// Opens (creating when missing) the key and stores the value. Answers ERROR_SUCCESS only when both
// the value and the closing save went through; otherwise the first error met.
LONG writeRegBinary(LPCWSTR keyPath, LPCWSTR valueName, const BYTE* data, DWORD size);

// Reads the value into buffer only when it holds exactly size bytes; otherwise the buffer is untouched
// and the answer is FALSE. The key is created when missing, as a write would.
BOOL readRegBinary(LPCWSTR keyPath, LPCWSTR valueName, BYTE* buffer, DWORD size);
