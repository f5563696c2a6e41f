#pragma once
// The registry's contents in memory: keys by full path ("HKEY_CURRENT_USER\SOFTWARE\..."), each with
// its values. Paths and names match without regard to ASCII case and keep their first spelling.
//
// Only keys that were created or hold values are stored; their parents exist implicitly. So a key
// costs memory in proportion to its path, however many levels it has. Each path and name is held
// once, so a file of a million tiny keys costs a small multiple of its size.

#include "platform/types.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegistryValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Orders text by its ASCII-folded form without making a folded copy.
struct FoldedLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const;
};

struct ValueNameLess {
    using is_transparent = void;
    bool operator()(const RegistryValue& a, const RegistryValue& b) const {
        return FoldedLess()(a.name, b.name);
    }
    bool operator()(const RegistryValue& a, std::u16string_view b) const { return FoldedLess()(a.name, b); }
    bool operator()(std::u16string_view a, const RegistryValue& b) const { return FoldedLess()(a, b.name); }
};

struct RegistryKey {
    std::set<RegistryValue, ValueNameLess> values;
};

// Stored keys by path as first spelled, in folded order: a parent before its children.
using RegistryKeys = std::map<std::u16string, RegistryKey, FoldedLess>;

// One change, kept until it is written to the file and replayed on top of what the file then holds.
struct RegistryChange {
    enum class Kind { CreateKey, SetValue, DeleteValue };
    Kind kind = Kind::CreateKey;
    std::u16string keyPath;
    RegistryValue value; // only the name for DeleteValue
};

class RegistryData {
public:
    static constexpr char16_t kSeparator = u'\\';

    // True for a stored key and for every parent of one.
    bool hasKey(std::u16string_view path) const;
    // True when a stored key lies below path.
    bool hasChildKey(std::u16string_view path) const;
    const RegistryValue* findValue(std::u16string_view path, std::u16string_view name) const;
    // Creates the key (its parents exist with it); true when the key itself was new.
    bool ensureKey(std::u16string_view path);
    void setValue(std::u16string_view path, RegistryValue value);
    // The stored key (made when missing); it stays where it is while other keys come and go.
    RegistryKey& storedKey(std::u16string_view path);
    static void setValueIn(RegistryKey& key, RegistryValue value);
    void deleteValue(std::u16string_view path, std::u16string_view name);
    void apply(const RegistryChange& change);

    const RegistryKeys& keys() const { return keys_; }

private:
    RegistryKey* storedKey(std::u16string_view path, bool* created);
    // The path with its longest part already known spelled as it was first spelled; next is where
    // the path would go among the stored keys.
    std::u16string spelledLikeNeighbours(std::u16string_view path, RegistryKeys::const_iterator next) const;

    RegistryKeys keys_;
};

} // namespace platform
