/*
 * Wraps the registry for the game's binary values: each call opens its key below HKEY_CURRENT_USER
 * with RegCreateKeyExW and closes it before returning.
 */
#include "data/RegistryValue.h"

#include "data/ResString.h"
#include "platform/registry.h"

LPWSTR loadGameKey(LPWSTR buffer) {
    return loadResString(buffer, kGameKeyStringId);
}

LONG writeRegBinary(LPCWSTR keyPath, LPCWSTR valueName, const BYTE* data, DWORD size) {
    HKEY key = nullptr;
    const LONG opened =
        RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, u"", 0, KEY_WRITE, nullptr, &key, nullptr);
    if (opened != ERROR_SUCCESS)
        return opened;
    // A value the store refused must not pass for saved just because the closing went well.
    const LONG written = RegSetValueExW(key, valueName, 0, REG_BINARY, data, size);
    // The key is closed even after a failed write.
    const LONG closed = RegCloseKey(key);
    return written != ERROR_SUCCESS ? written : closed;
}

BOOL readRegBinary(LPCWSTR keyPath, LPCWSTR valueName, BYTE* buffer, DWORD size) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyPath, 0, u"", 0, KEY_READ, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return FALSE;
    BOOL read = FALSE;
    DWORD stored = 0;
    // The first query asks only for the stored size, so a value of another length never reaches
    // the buffer.
    if (RegQueryValueExW(key, valueName, nullptr, nullptr, nullptr, &stored) == ERROR_SUCCESS &&
        stored == size) {
        // length starts at size, so the second query cannot write past the buffer.
        DWORD length = size;
        read = RegQueryValueExW(key, valueName, nullptr, nullptr, buffer, &length) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return read;
}
