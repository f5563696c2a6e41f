#pragma once
// The window classes of the process: the system classes the platform provides and the program's own.
// An unregistered class is only put aside, so a WindowClass pointer stays valid for the whole run.

#include "WindowClass.h"

#include <memory>
#include <vector>

namespace platform {

class ClassRegistry {
public:
    ClassRegistry();

    // Null when the name is missing or already taken (the existing class stays as it is).
    const WindowClass* add(const WNDCLASSW& fields);
    // Puts a system class's procedure and fields in place, replacing an earlier one of that name.
    const WindowClass* addSystem(const WNDCLASSW& fields);
    // By name (any case) or by atom (MAKEINTATOM).
    const WindowClass* find(LPCWSTR nameOrAtom) const;
    // Takes a program class out of the look-ups; false for a system class or an unknown one.
    bool remove(const WindowClass* windowClass);

private:
    WindowClass* findMutable(LPCWSTR nameOrAtom) const;

    std::vector<std::unique_ptr<WindowClass>> classes_;
    // Unregistered classes: windows made before may still point at them.
    std::vector<std::unique_ptr<WindowClass>> retired_;
    ATOM nextAtom_;
};

// Compares class names the way the platform does: ASCII letters in any case.
bool sameClassName(const std::u16string& a, LPCWSTR b);

} // namespace platform
