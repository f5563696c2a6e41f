/*
 * Serves LoadLibraryW, GetProcAddressW and FreeLibrary from modules registered in the process
 * rather than from files. One registry, guarded by a single mutex, maps a normalised name to each
 * module's procedure table and load state. A module gets a handle from the handle table on its
 * first load, and every load raises its count. The handle is removed when FreeLibrary brings the
 * count back to zero. Names marked absent fail to load even when registered.
 */
#include "process/BuiltinModules.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "HandleTable.h"

namespace platform {
namespace {

struct Module {
    std::map<std::u16string, FARPROC> procs;
    // Zero while not loaded. A load after a full release creates a new handle.
    uintptr_t handle = 0; // while loaded
    int loadCount = 0;
};

// What a module handle stands for: the module's table key.
struct ModuleRef {
    // The handle table stores the key, not the module, so each use of a handle looks the module up
    // again in the map.
    std::u16string key;
};

struct ModuleRegistry {
    std::mutex mutex;
    std::map<std::u16string, Module> modules;
    // Normalised keys of modules that LoadLibraryW refuses.
    std::set<std::u16string> absent;
    HandleTable<ModuleRef> handles{HandleKind::Module};
};

ModuleRegistry& registry() {
    static ModuleRegistry instance;
    return instance;
}

// Lower-case ASCII with ".dll" implied; empty for a name that holds a path, which is never a
// built-in module.
std::u16string moduleKey(const char16_t* name) {
    // Example: "AYGSHELL" becomes "aygshell.dll" and "Shell.DLL" becomes "shell.dll". Only ASCII
    // A-Z are lowered, and any dot counts as an extension. An empty name gives an empty key.
    std::u16string key;
    bool hasExtension = false;
    for (const char16_t* p = name; *p; ++p) {
        char16_t c = *p;
        if (c == u'/' || c == u'\\' || c == u':')
            return {};
        if (c == u'.')
            hasExtension = true;
        key += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }
    if (!key.empty() && !hasExtension)
        key += u".dll";
    return key;
}

// Module behind a live handle, with the registry locked by the caller; sets the error when there is none.
Module* moduleOf(ModuleRegistry& r, HMODULE handle) {
    // A stale or foreign handle gives a null ref and ends in the same error as a module missing
    // from the map.
    ModuleRef* ref = r.handles.get(handle);
    auto it = ref ? r.modules.find(ref->key) : r.modules.end();
    if (it == r.modules.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return &it->second;
}

} // namespace

void registerBuiltinModule(const char16_t* name, std::initializer_list<BuiltinProc> procs) {
    if (!name)
        return;
    std::u16string key = moduleKey(name);
    if (key.empty())
        return;
    ModuleRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a name again replaces its procedure table but keeps its handle and load count.
    Module& module = r.modules[key];
    module.procs.clear();
    for (const BuiltinProc& proc : procs)
        if (proc.name && proc.address)
            module.procs[proc.name] = proc.address;
}

void setBuiltinModuleAbsent(const char16_t* name, bool absent) {
    if (!name)
        return;
    ModuleRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    std::u16string key = moduleKey(name);
    if (absent)
        r.absent.insert(key);
    else
        r.absent.erase(key);
}

bool isBuiltinModuleAbsent(const char16_t* name) {
    if (!name)
        return false;
    ModuleRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.absent.count(moduleKey(name)) != 0;
}

HMODULE loadedBuiltinModule(const char16_t* name) {
    if (!name)
        return nullptr;
    ModuleRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.modules.find(moduleKey(name));
    // A module registered but never loaded, or fully freed, counts as not found.
    if (it == r.modules.end() || !it->second.handle) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return toHandle<HMODULE>(it->second.handle);
}

} // namespace platform

using platform::registry;

HMODULE LoadLibraryW(LPCWSTR name) {
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::u16string key = platform::moduleKey(name);
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.modules.find(key);
    // A name marked absent is refused even when registered, and so is a path.
    if (key.empty() || it == r.modules.end() || r.absent.count(key)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    platform::Module& module = it->second;
    // Only the first load creates a handle. Later loads return the same one.
    if (!module.handle) {
        module.handle = r.handles.add(std::make_unique<platform::ModuleRef>(platform::ModuleRef{key}));
        // A zero handle from the table is reported as out of memory.
        if (!module.handle) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    ++module.loadCount;
    return platform::toHandle<HMODULE>(module.handle);
}

FARPROC GetProcAddressW(HMODULE handle, LPCWSTR procName) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    platform::Module* module = platform::moduleOf(r, handle);
    if (!module)
        return nullptr;
    // Ordinals are not served: procedures are known by name only.
    auto it = procName && !IS_INTRESOURCE(procName) ? module->procs.find(procName) : module->procs.end();
    if (it == module->procs.end()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return it->second;
}

BOOL FreeLibrary(HMODULE handle) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    platform::Module* module = platform::moduleOf(r, handle);
    if (!module)
        return FALSE;
    // At zero the handle is released, so later calls with the old value fail with
    // ERROR_INVALID_HANDLE.
    if (--module->loadCount == 0) {
        r.handles.remove(module->handle);
        module->handle = 0;
    }
    return TRUE;
}
