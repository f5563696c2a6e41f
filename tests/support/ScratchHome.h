#pragma once
// A scratch folder as the settings home (NOMLET2_HOME) for one scope.

#include "registry/RegistryStore.h"
#include "support/TestEnvironment.h"

namespace testsupport {

// The store is read afresh from the new home at the start. At the end what is pending is saved into it
// and the store lets go of it before the folder goes: the store's next (deferred) save looks up the
// home the scope found, and never makes the removed folder again.
class ScratchHome {
public:
    ScratchHome() { platform::registryReload(); }
    ~ScratchHome() { platform::registryReload(); }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return folder_.path(); }

private:
    ScratchDirectory folder_;
    ScopedVariable variable_{"NOMLET2_HOME", folder_.path().c_str()};
};

} // namespace testsupport
