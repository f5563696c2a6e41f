#include "HandleTable.h"
#include "ResourceStore.h"
#include "platform/resources.h"
#include "resources/ResourceLookup.h"

#include <map>
#include <mutex>

namespace {

struct ResourceObject {
    const platform::ResourceEntry* entry;
};

// One handle per entry, made on first use and kept for the whole run, as resources never unload.
class ResourceHandles {
public:
    HRSRC handleFor(const platform::ResourceEntry* entry) {
        std::lock_guard lock(mutex_);
        auto [it, added] = handles_.try_emplace(entry, 0);
        if (added)
            it->second = table_.add(std::make_unique<ResourceObject>(ResourceObject{entry}));
        uintptr_t handle = it->second;
        if (!handle)
            handles_.erase(it); // the table is full; a later call may try again
        return platform::toHandle<HRSRC>(handle);
    }

    const platform::ResourceEntry* entryOf(HRSRC handle) const {
        const ResourceObject* object = table_.get(handle);
        return object ? object->entry : nullptr;
    }

private:
    std::mutex mutex_;
    std::map<const platform::ResourceEntry*, uintptr_t> handles_;
    platform::HandleTable<ResourceObject> table_{platform::HandleKind::Resource};
};

ResourceHandles& handles() {
    static ResourceHandles all;
    return all;
}

// An empty resource still loads to a valid pointer, so a caller never mistakes it for a failure.
constexpr uint8_t kNoBytes[1] = {0};

} // namespace

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    const platform::ResourceEntry* entry = platform::lookupResource(name, type);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    return handles().handleFor(entry);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    const platform::ResourceEntry* entry = handles().entryOf(resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<uint8_t*>(entry->data ? entry->data : kNoBytes);
}

LPVOID LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    const platform::ResourceEntry* entry = handles().entryOf(resource);
    if (!entry) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return entry->size;
}
