/*
 * Holds registry keys in an ordered map keyed by path under a case-folding comparator, so a key
 * and all its descendants sit in one contiguous run after it. Lookups use lower_bound and test the
 * neighbour it lands on. A new key is stored under a spelling whose leading parent levels are
 * copied from an adjacent stored key, so every stored key spells a shared parent the same way.
 * Values live in a per-key set, also ordered by folded name. apply turns a recorded change into
 * one of the mutating calls.
 */
#include "RegistryData.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// Only ASCII A–Z is folded; every other character, including non-ASCII letters, compares by its
// exact code unit.
char16_t folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool sameFolded(char16_t a, char16_t b) {
    return folded(a) == folded(b);
}

bool equalFolded(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameFolded);
}

bool startsWithFolded(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && equalFolded(text.substr(0, prefix.size()), prefix);
}

// How many leading characters of path name the same key in other (all of it, or up to a separator).
size_t sharedParentLength(std::u16string_view path, std::u16string_view other) {
    auto [mine, theirs] = std::mismatch(path.begin(), path.end(), other.begin(), other.end(), sameFolded);
    size_t common = static_cast<size_t>(mine - path.begin());
    bool mineEnds = mine == path.end() || *mine == RegistryData::kSeparator;
    bool theirsEnds = theirs == other.end() || *theirs == RegistryData::kSeparator;
    if (mineEnds && theirsEnds)
        return common;
    size_t separator = path.rfind(RegistryData::kSeparator, common == 0 ? 0 : common - 1);
    // Example: path "A\Bc\D" against "a\bC\x" mismatches at index 5 ('D'), which is not at a
    // separator, so rfind from index 4 finds the '\' there and 4 is returned: "A\Bc" is shared.
    return separator == std::u16string_view::npos || common == 0 ? 0 : separator;
}

} // namespace

// "Ab" and "aB" compare neither less nor greater, so the map and the value sets treat them as one
// entry.
bool FoldedLess::operator()(std::u16string_view a, std::u16string_view b) const {
    // Paths share long parents: equal characters are passed without folding them.
    size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        if (a[i] == b[i])
            continue;
        char16_t x = folded(a[i]);
        char16_t y = folded(b[i]);
        if (x != y)
            return x < y;
    }
    // With a common folded prefix, the shorter sorts first, so "A" comes before "A\B".
    return a.size() < b.size();
}

bool RegistryData::hasKey(std::u16string_view path) const {
    auto it = keys_.lower_bound(path);
    if (it == keys_.end())
        return false;
    // lower_bound lands on the path itself when stored; otherwise a key with no stored entry still
    // exists when some stored key lies beneath it.
    return equalFolded(it->first, path) || hasChildKey(path);
}

bool RegistryData::hasChildKey(std::u16string_view path) const {
    // Children sort after "path\" and before "path]".
    std::u16string prefix(path);
    prefix += kSeparator;
    auto it = keys_.lower_bound(prefix);
    return it != keys_.end() && startsWithFolded(it->first, prefix);
}

const RegistryValue* RegistryData::findValue(std::u16string_view path, std::u16string_view name) const {
    auto key = keys_.find(path);
    if (key == keys_.end())
        return nullptr;
    auto value = key->second.values.find(name);
    return value == key->second.values.end() ? nullptr : &*value;
}

std::u16string RegistryData::spelledLikeNeighbours(std::u16string_view path,
                                                   RegistryKeys::const_iterator next) const {
    // Every stored key spells a shared parent alike, and the key sharing the longest parent sorts
    // next to the new one.
    std::u16string spelled(path);
    size_t best = 0;
    const std::u16string* source = nullptr;
    // The loop checks the key at the insertion point and the one just before it; at begin() there
    // is no earlier key, so end() stands in and is skipped.
    for (auto it : {next, next == keys_.begin() ? keys_.end() : std::prev(next)}) {
        if (it == keys_.end())
            continue;
        size_t shared = sharedParentLength(path, it->first);
        // Strict > keeps the first candidate on a tie.
        if (shared > best) {
            best = shared;
            source = &it->first;
        }
    }
    // Only the shared parent prefix is respawned from the neighbour; the remaining levels keep the
    // caller's spelling.
    if (source)
        spelled.replace(0, best, *source, 0, best);
    return spelled;
}

RegistryKey& RegistryData::storedKey(std::u16string_view path) {
    // Passing null skips the created flag; the private overload always returns a key, found or
    // made.
    return *storedKey(path, nullptr);
}

RegistryKey* RegistryData::storedKey(std::u16string_view path, bool* created) {
    auto it = keys_.lower_bound(path);
    bool found = it != keys_.end() && equalFolded(it->first, path);
    if (created)
        *created = !found;
    if (found)
        return &it->second;
    // The lower_bound result is the exact insertion point, so it serves as the hint.
    it = keys_.emplace_hint(it, spelledLikeNeighbours(path, it), RegistryKey{});
    return &it->second;
}

bool RegistryData::ensureKey(std::u16string_view path) {
    bool created = false;
    storedKey(path, &created);
    return created;
}

void RegistryData::setValue(std::u16string_view path, RegistryValue value) {
    setValueIn(storedKey(path), std::move(value));
}

void RegistryData::setValueIn(RegistryKey& key, RegistryValue value) {
    // The transparent comparator lets the lookup use the name without building a RegistryValue.
    auto it = key.values.find(std::u16string_view(value.name));
    if (it == key.values.end()) {
        key.values.insert(std::move(value));
        return;
    }
    // The name keeps its first spelling; the node is reused rather than made again.
    auto next = std::next(it);
    // Set elements are const in place; extracting the node allows changing type and data while
    // keeping the stored name, and re-inserting before next puts it back where it was without a
    // new allocation.
    auto node = key.values.extract(it);
    node.value().type = value.type;
    node.value().data = std::move(value.data);
    key.values.insert(next, std::move(node));
}

void RegistryData::deleteValue(std::u16string_view path, std::u16string_view name) {
    auto key = keys_.find(path);
    if (key == keys_.end())
        return;
    auto value = key->second.values.find(name);
    if (value != key->second.values.end())
        key->second.values.erase(value);
}

// CreateKey ignores the value, and DeleteValue reads only its name.
void RegistryData::apply(const RegistryChange& change) {
    switch (change.kind) {
    case RegistryChange::Kind::CreateKey:
        ensureKey(change.keyPath);
        break;
    case RegistryChange::Kind::SetValue:
        setValue(change.keyPath, change.value);
        break;
    case RegistryChange::Kind::DeleteValue:
        deleteValue(change.keyPath, change.value.name);
        break;
    }
}

} // namespace platform
