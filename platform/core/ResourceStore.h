#pragma once
// The program's compiled-in resources. The build tool turns resources/manifest.txt into a table of
// entries that registers itself at start-up; look-ups key on type and id, since types share ids.

#include <cstddef>
#include <cstdint>

namespace platform {

struct ResourceEntry {
    uint32_t type;            // numeric type (RT_BITMAP, RT_STRING, ...), 0 for a named type
    const char16_t* typeName; // named type such as u"WAVE", else null
    uint32_t id;
    const uint8_t* data;
    uint32_t size;
};

// Adds a table of entries; the entries must live for the whole run.
void registerResources(const ResourceEntry* entries, size_t count);

// Null when absent. typeName is compared without regard to ASCII case, as the handheld does.
const ResourceEntry* findResourceEntry(uint32_t type, const char16_t* typeName, uint32_t id);

// The numbered entry of that type with the lowest id, or null: what a shell shows as a program's icon
// is its first icon group.
const ResourceEntry* firstResourceOfType(uint32_t type);

// The entry whose data starts at data, or null: lets a reader of a resource passed by pointer alone
// (a dialog template) know where its bytes end.
const ResourceEntry* resourceEntryAt(const void* data);

} // namespace platform
