/*
 * Accepts numbered names only; a numbered type is found by its number, a text type by its text
 * with number 0.
 */
#include "resources/ResourceLookup.h"

namespace platform {

const ResourceEntry* lookupResource(LPCWSTR name, LPCWSTR type) {
    if (!name || !type || !IS_INTRESOURCE(name))
        return nullptr;
    uint32_t id = LOWORD(reinterpret_cast<uintptr_t>(name));
    if (IS_INTRESOURCE(type))
        return findResourceEntry(LOWORD(reinterpret_cast<uintptr_t>(type)), nullptr, id);
    return findResourceEntry(0, type, id);
}

} // namespace platform
