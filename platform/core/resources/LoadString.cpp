#include "ResourceStore.h"
#include "platform/resources.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kStringType = 6;

} // namespace

int LoadStringW(HINSTANCE, UINT id, LPWSTR buffer, int cchMax) {
    if (!buffer || cchMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const platform::ResourceEntry* entry = platform::findResourceEntry(kStringType, nullptr, id & 0xFFFF);
    const int length = entry ? static_cast<int>(entry->size / sizeof(WCHAR)) : 0;
    if (cchMax == 0) {
        // The caller asked for a pointer to the text itself.
        *reinterpret_cast<LPCWSTR*>(buffer) = length ? reinterpret_cast<LPCWSTR>(entry->data) : nullptr;
        return length;
    }
    const int copied = std::min(length, cchMax - 1);
    // The data is only byte-aligned, so copy bytes rather than read it as WCHARs.
    if (copied > 0)
        std::memcpy(buffer, entry->data, copied * sizeof(WCHAR));
    buffer[copied] = 0;
    if (!entry)
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
    return copied;
}
