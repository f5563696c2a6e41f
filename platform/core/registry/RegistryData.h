#pragma once
// The registry's contents in memory: keys by full path ("HKEY_CURRENT_USER\SOFTWARE\..."), each with
// its values. Paths and names are looked up by their ASCII-folded form and keep their first spelling.
//
// Only keys that were created or hold values are stored; their parents exist implicitly. So a key
// costs memory in proportion to its path, however many levels it has.

#include "platform/types.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct RegistryValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> data;
};

struct RegistryKey {
    std::u16string path;
    std::map<std::u16string, RegistryValue> values; // by folded name
};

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
    const RegistryValue* findValue(std::u16string_view path, std::u16string_view name) const;
    // Creates the key (its parents exist with it); true when the key itself was new.
    bool ensureKey(std::u16string_view path);
    void setValue(std::u16string_view path, RegistryValue value);
    // The stored key (made when missing); it stays where it is while other keys come and go.
    RegistryKey& storedKey(std::u16string_view path);
    static void setValueIn(RegistryKey& key, RegistryValue value);
    void deleteValue(std::u16string_view path, std::u16string_view name);
    void apply(const RegistryChange& change);

    // Stored keys in order of folded path, a parent before its children.
    const std::map<std::u16string, RegistryKey>& keys() const { return keys_; }

    static std::u16string fold(std::u16string_view text);

  private:
    RegistryKey* storedKey(std::u16string_view path, bool* created);
    // The path with its longest part already known spelled as it was first spelled.
    std::u16string spelledLikeNeighbours(std::u16string_view path, const std::u16string& folded) const;

    std::map<std::u16string, RegistryKey> keys_; // by folded path
};

} // namespace platform
