#include "RegistryData.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {

// How many leading characters of path name the same key in folded (all of it, or up to a separator).
size_t sharedParentLength(const std::u16string& folded, const std::u16string& other) {
    auto [mine, theirs] = std::mismatch(folded.begin(), folded.end(), other.begin(), other.end());
    size_t common = static_cast<size_t>(mine - folded.begin());
    bool mineEnds = mine == folded.end() || *mine == RegistryData::kSeparator;
    bool theirsEnds = theirs == other.end() || *theirs == RegistryData::kSeparator;
    if (mineEnds && theirsEnds)
        return common;
    size_t separator = folded.rfind(RegistryData::kSeparator, common == 0 ? 0 : common - 1);
    return separator == std::u16string::npos || common == 0 ? 0 : separator;
}

} // namespace

std::u16string RegistryData::fold(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}

bool RegistryData::hasKey(std::u16string_view path) const {
    std::u16string folded = fold(path);
    auto it = keys_.lower_bound(folded);
    if (it == keys_.end())
        return false;
    if (it->first == folded)
        return true;
    // A parent: some stored key continues its path. Children sort after "path\" and before "path]".
    folded += kSeparator;
    it = keys_.lower_bound(folded);
    return it != keys_.end() && it->first.starts_with(folded);
}

const RegistryValue* RegistryData::findValue(std::u16string_view path, std::u16string_view name) const {
    auto key = keys_.find(fold(path));
    if (key == keys_.end())
        return nullptr;
    auto value = key->second.values.find(fold(name));
    return value == key->second.values.end() ? nullptr : &value->second;
}

std::u16string RegistryData::spelledLikeNeighbours(std::u16string_view path,
                                                   const std::u16string& folded) const {
    // Every stored key spells a shared parent alike, and the key sharing the longest parent sorts
    // next to the new one.
    std::u16string spelled(path);
    auto after = keys_.lower_bound(folded);
    size_t best = 0;
    const RegistryKey* source = nullptr;
    for (auto it : {after, after == keys_.begin() ? keys_.end() : std::prev(after)}) {
        if (it == keys_.end())
            continue;
        size_t shared = sharedParentLength(folded, it->first);
        if (shared > best) {
            best = shared;
            source = &it->second;
        }
    }
    if (source)
        spelled.replace(0, best, source->path, 0, best);
    return spelled;
}

RegistryKey& RegistryData::storedKey(std::u16string_view path) {
    return *storedKey(path, nullptr);
}

RegistryKey* RegistryData::storedKey(std::u16string_view path, bool* created) {
    std::u16string folded = fold(path);
    auto it = keys_.lower_bound(folded);
    if (created)
        *created = it == keys_.end() || it->first != folded;
    if (it != keys_.end() && it->first == folded)
        return &it->second;
    std::u16string spelled = spelledLikeNeighbours(path, folded);
    it = keys_.emplace_hint(it, std::move(folded), RegistryKey{});
    it->second.path = std::move(spelled);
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
    auto [it, inserted] = key.values.try_emplace(fold(value.name));
    if (!inserted)
        value.name = it->second.name;
    it->second = std::move(value);
}

void RegistryData::deleteValue(std::u16string_view path, std::u16string_view name) {
    auto it = keys_.find(fold(path));
    if (it != keys_.end())
        it->second.values.erase(fold(name));
}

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
