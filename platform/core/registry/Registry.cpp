// The registry calls: keys are handles onto paths in the store's view.

#include "platform/registry.h"

#include "HandleTable.h"
#include "RegFileFormat.h"
#include "RegistryStore.h"

#include <cstring>
#include <optional>

using platform::RegistryChange;
using platform::RegistryData;
using platform::RegistryStore;

namespace {

struct OpenKey {
    std::u16string path;
};

// Never destroyed: a key may still be closed by an object torn down at exit.
platform::HandleTable<OpenKey>& openKeys() {
    // Never destroyed: a key may still be closed by an object torn down at exit.
    static auto* table = new platform::HandleTable<OpenKey>(platform::HandleKind::Key);
    return *table;
}

// The two predefined handles map to fixed root names. Any other handle is looked up in the table,
// so an unknown or already closed handle gives nothing, and the callers answer
// ERROR_INVALID_HANDLE.
std::optional<std::u16string> keyPath(HKEY key) {
    if (key == HKEY_CURRENT_USER)
        return u"HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE)
        return u"HKEY_LOCAL_MACHINE";
    if (const OpenKey* open = openKeys().get(key))
        return open->path;
    return std::nullopt;
}

std::u16string textOf(LPCWSTR text) {
    // A null name becomes empty, which means the unnamed value or no subkey at all.
    return text ? std::u16string(text) : std::u16string();
}

// Names go into a line-based UTF-8 file: no control characters, no broken surrogate pairs.
bool isStorableName(std::u16string_view name) {
    if (name.size() > platform::kMaxValueNameLength)
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c < u' ')
            return false;
        bool high = c >= 0xD800 && c <= 0xDBFF;
        bool low = c >= 0xDC00 && c <= 0xDFFF;
        // A low surrogate reached here has no high one before it, because a valid pair is skipped
        // whole below.
        if (low)
            return false;
        // A high surrogate must be followed by a low one; the pair is accepted and its second half
        // is skipped.
        if (high && (i + 1 == name.size() || name[i + 1] < 0xDC00 || name[i + 1] > 0xDFFF))
            return false;
        if (high)
            ++i;
    }
    return true;
}

const platform::RegistryValue* findValue(const std::u16string& path, LPCWSTR valueName) {
    return RegistryStore::instance().view().findValue(path, textOf(valueName));
}

LONG openKey(HKEY key, LPCWSTR subKey, bool create, PHKEY result, LPDWORD disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    std::optional<std::u16string> base = keyPath(key);
    if (!base)
        return ERROR_INVALID_HANDLE;
    std::u16string sub = textOf(subKey);
    if (!isStorableName(sub))
        return ERROR_INVALID_PARAMETER;
    // The subkey may contain separators: base "HKEY_CURRENT_USER" with "SOFTWARE\Maker\" becomes
    // "HKEY_CURRENT_USER\SOFTWARE\Maker", and an empty subkey opens the root itself.
    std::u16string path = platform::normalizeKeyPath(*base + RegistryData::kSeparator + sub);
    if (!platform::fitsRegFile(path))
        return ERROR_INVALID_PARAMETER;
    RegistryStore& store = RegistryStore::instance();
    // A path without a separator is one of the predefined roots, which count as existing whether
    // or not the store has them.
    bool isRoot = path.find(RegistryData::kSeparator) == std::u16string::npos;
    bool exists = isRoot || store.view().hasKey(path);
    if (!exists && !create)
        return ERROR_FILE_NOT_FOUND;
    // The handle is made before the key is created, so when the table refuses it the store is left
    // unchanged.
    uintptr_t handle = openKeys().add(std::make_unique<OpenKey>(OpenKey{path}));
    if (!handle)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (!exists)
        store.change({RegistryChange::Kind::CreateKey, path, {}});
    *result = platform::toHandle<HKEY>(handle);
    if (disposition)
        *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

} // namespace

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPCWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
    return openKey(key, subKey, true, result, disposition);
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    return openKey(key, subKey, false, result, nullptr);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    std::optional<std::u16string> path = keyPath(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    // A size query (data null, size given) is allowed, but data without a size to check against is
    // not.
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    const platform::RegistryValue* value = findValue(*path, valueName);
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    DWORD stored = static_cast<DWORD>(value->data.size());
    // For a six-byte value and a *size of 4, nothing is copied, *size becomes 6 and the call
    // answers ERROR_MORE_DATA.
    if (data && *size < stored) {
        *size = stored;
        return ERROR_MORE_DATA;
    }
    if (data && stored > 0)
        std::memcpy(data, value->data.data(), stored);
    if (size)
        *size = stored;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    std::optional<std::u16string> path = keyPath(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    std::u16string name = textOf(valueName);
    // Null data is allowed only with size 0, which stores an empty value; any type is accepted
    // unchecked.
    if ((!data && size > 0) || size > platform::kMaxValueSize || !isStorableName(name))
        return ERROR_INVALID_PARAMETER;
    platform::RegistryValue value{name, type,
                                  data ? std::vector<BYTE>(data, data + size) : std::vector<BYTE>()};
    RegistryStore::instance().change({RegistryChange::Kind::SetValue, *path, std::move(value)});
    return ERROR_SUCCESS;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    std::optional<std::u16string> path = keyPath(key);
    if (!path)
        return ERROR_INVALID_HANDLE;
    // Checked first so that a missing value answers ERROR_FILE_NOT_FOUND and no change is sent to
    // the store.
    if (!findValue(*path, valueName))
        return ERROR_FILE_NOT_FOUND;
    RegistryStore::instance().change({RegistryChange::Kind::DeleteValue, *path, {textOf(valueName), 0, {}}});
    return ERROR_SUCCESS;
}

// Changes reach the file once per burst (see RegistryStore), not once per key.
LONG RegCloseKey(HKEY key) {
    // Closing a predefined handle always succeeds; any other handle must still be in the table.
    bool predefined = key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE;
    if (!predefined && !openKeys().remove(key))
        return ERROR_INVALID_HANDLE;
    return ERROR_SUCCESS;
}
