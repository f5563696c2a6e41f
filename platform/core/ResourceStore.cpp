/*
 * Keeps the registered tables in a list made on first use, so a table can register itself from a
 * static initialiser. Every look-up walks tables in registration order and entries in table order,
 * so when two entries match, the one registered first is returned.
 */
#include "ResourceStore.h"

#include <vector>

namespace platform {
namespace {

struct Table {
    const ResourceEntry* entries;
    size_t count;
};

std::vector<Table>& tables() {
    static std::vector<Table> all;
    return all;
}

char16_t foldAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

// Compares null-terminated names, folding ASCII letters only; a null on either side never matches,
// and a name that is a prefix of the other fails on the final terminator check, e.g. u"WAV"
// against u"WAVE".
bool sameTypeName(const char16_t* a, const char16_t* b) {
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b)
        if (foldAscii(*a) != foldAscii(*b))
            return false;
    return *a == *b;
}

} // namespace

void registerResources(const ResourceEntry* entries, size_t count) {
    tables().push_back({entries, count});
}

const ResourceEntry* findResourceEntry(uint32_t type, const char16_t* typeName, uint32_t id) {
    for (const Table& table : tables())
        for (size_t i = 0; i < table.count; ++i) {
            const ResourceEntry& e = table.entries[i];
            if (e.id != id)
                continue;
            // A named look-up ignores the numeric type; a numeric look-up skips every named entry.
            if (typeName ? sameTypeName(e.typeName, typeName) : (!e.typeName && e.type == type))
                return &e;
        }
    return nullptr;
}

const ResourceEntry* firstResourceOfType(uint32_t type) {
    const ResourceEntry* first = nullptr;
    for (const Table& table : tables())
        for (size_t i = 0; i < table.count; ++i) {
            const ResourceEntry& e = table.entries[i];
            if (!e.typeName && e.type == type && (!first || e.id < first->id))
                first = &e;
        }
    return first;
}

const ResourceEntry* resourceEntryAt(const void* data) {
    for (const Table& table : tables())
        for (size_t i = 0; i < table.count; ++i)
            if (data && table.entries[i].data == data)
                return &table.entries[i];
    return nullptr;
}

} // namespace platform
