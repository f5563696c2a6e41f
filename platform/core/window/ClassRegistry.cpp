/*
 * Stores window classes by name and by atom. Names compare without regard to ASCII case, and atoms
 * count up from 0xC000 in the order of registration. add copies the caller's WNDCLASSW but points
 * its name at a string the registry owns, so the caller's buffer may go away. addSystem does the
 * same for the platform's classes and may overwrite an existing class. remove moves a class to the
 * retired list instead of freeing it.
 */
#include "ClassRegistry.h"

#include "controls/ControlClasses.h"

namespace platform {
namespace {

constexpr ATOM kFirstAtom = 0xC000;

char16_t foldCase(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

} // namespace

// Walks a and stops early at the end of b or at a mismatch, then requires b to end as well: "Edit"
// matches u"EDIT" but not u"Edits" or u"Ed".
bool sameClassName(const std::u16string& a, LPCWSTR b) {
    if (!b)
        return false;
    size_t i = 0;
    for (; i < a.size(); ++i)
        if (b[i] == 0 || foldCase(a[i]) != foldCase(b[i]))
            return false;
    return b[i] == 0;
}

ClassRegistry::ClassRegistry() : nextAtom_(kFirstAtom) {
    registerControlClasses(*this);
}

const WindowClass* ClassRegistry::add(const WNDCLASSW& fields) {
    if (!fields.lpszClassName || !fields.lpfnWndProc || findMutable(fields.lpszClassName))
        return nullptr;
    auto added = std::make_unique<WindowClass>();
    added->name =
        IS_INTRESOURCE(fields.lpszClassName) ? std::u16string() : std::u16string(fields.lpszClassName);
    if (added->name.empty())
        return nullptr;
    added->atom = nextAtom_++;
    added->fields = fields;
    added->fields.lpszClassName = added->name.c_str();
    added->fields.lpszMenuName = nullptr;
    classes_.push_back(std::move(added));
    return classes_.back().get();
}

const WindowClass* ClassRegistry::addSystem(const WNDCLASSW& fields) {
    WindowClass* existing = findMutable(fields.lpszClassName);
    if (!existing) {
        const WindowClass* added = add(fields);
        if (added)
            classes_.back()->system = true;
        return added;
    }
    // The existing class keeps its name and atom; only its fields and its system mark change.
    existing->fields = fields;
    existing->fields.lpszClassName = existing->name.c_str();
    existing->fields.lpszMenuName = nullptr;
    existing->system = true;
    return existing;
}

const WindowClass* ClassRegistry::find(LPCWSTR nameOrAtom) const {
    return findMutable(nameOrAtom);
}

bool ClassRegistry::remove(const WindowClass* windowClass) {
    if (!windowClass || windowClass->system)
        return false;
    for (auto it = classes_.begin(); it != classes_.end(); ++it) {
        if (it->get() != windowClass)
            continue;
        // Kept in retired_ so that windows still pointing at the class see valid memory.
        retired_.push_back(std::move(*it));
        classes_.erase(it);
        return true;
    }
    return false;
}

WindowClass* ClassRegistry::findMutable(LPCWSTR nameOrAtom) const {
    if (!nameOrAtom)
        return nullptr;
    if (IS_INTRESOURCE(nameOrAtom)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom));
        for (const auto& c : classes_)
            if (c->atom == atom)
                return c.get();
        return nullptr;
    }
    for (const auto& c : classes_)
        if (sameClassName(c->name, nameOrAtom))
            return c.get();
    return nullptr;
}

} // namespace platform
