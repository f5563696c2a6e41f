#pragma once
// The table behind LoadLibraryW: modules that parts of the platform register with their procedures.
// Register from code that runs at start-up (not from a static initialiser in a library object that
// nothing else references, which the linker may drop).

#include <initializer_list>

#include "platform/process.h"

namespace platform {

struct BuiltinProc {
    template <typename R, typename... Args>
    BuiltinProc(const char16_t* procName, R (*procedure)(Args...))
        : name(procName), address(reinterpret_cast<FARPROC>(procedure)) {}

    const char16_t* name;
    FARPROC address;
};

// Adds or replaces a module; procedure names are matched exactly.
void registerBuiltinModule(const char16_t* name, std::initializer_list<BuiltinProc> procs);
// An absent module fails to load even when registered (NOMLET2_SHELL=none removes "aygshell.dll").
// Handles already given out keep working.
void setBuiltinModuleAbsent(const char16_t* name, bool absent);
bool isBuiltinModuleAbsent(const char16_t* name);
// The handle of a module that is loaded now, else null.
HMODULE loadedBuiltinModule(const char16_t* name);

} // namespace platform
