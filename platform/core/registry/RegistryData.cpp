#include "RegistryData.h"

namespace platform {

std::u16string RegistryData::fold(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return folded;
}

const RegistryKey* RegistryData::findKey(std::u16string_view path) const {
    auto it = keys_.find(fold(path));
    return it == keys_.end() ? nullptr : &it->second;
}

bool RegistryData::ensureKey(std::u16string_view path) {
    // Walk the prefixes, so a parent first spelled "Software" keeps that spelling under a child "SOFTWARE\x".
    std::u16string spelled;
    bool created = false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(kSeparator, start);
        if (end == std::u16string_view::npos)
            end = path.size();
        std::u16string_view part = path.substr(start, end - start);
        std::u16string candidate =
            spelled.empty() ? std::u16string(part) : spelled + kSeparator + std::u16string(part);
        auto [it, inserted] = keys_.try_emplace(fold(candidate));
        if (inserted)
            it->second.path = candidate;
        created = inserted;
        spelled = it->second.path;
        start = end + 1;
    }
    return created;
}

void RegistryData::setValue(std::u16string_view path, RegistryValue value) {
    ensureKey(path);
    RegistryKey& key = keys_[fold(path)];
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
