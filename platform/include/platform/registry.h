#pragma once
// The registry: a small per-user store of named binary values under keys, kept in one text file.
// Key paths and value names match without regard to (ASCII) case and keep the spelling first stored.
// Every call answers an error code and never throws; a null, stale or foreign key gives
// ERROR_INVALID_HANDLE. Called from the window thread only.

#include "platform/types.h"

typedef DWORD REGSAM;
typedef HKEY* PHKEY;

// Predefined roots. Their values have a non-zero low word, so they never equal a handle of an opened key.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u)))

// Access rights are accepted and not enforced, as on the device.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0

#define REG_NONE 0
#define REG_SZ 1
#define REG_BINARY 3
#define REG_DWORD 4

#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

// Opens subKey under key, creating it and any missing parents (also when asked only to read).
// className may be null or empty; disposition may be null.
LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPCWSTR className, DWORD options,
                     REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
// Opens an existing key: ERROR_FILE_NOT_FOUND when it does not exist.
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
// type and data may be null. With data null, *size answers the stored size. A buffer smaller than the
// value gives ERROR_MORE_DATA with *size set to the stored size and nothing copied.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
LONG RegDeleteValueW(HKEY key, LPCWSTR valueName);
// Closing a key saves every pending change of the store to its file.
LONG RegCloseKey(HKEY key);
