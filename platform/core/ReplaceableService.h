#pragma once
// A service the core reads through one seam: a built-in default until a test or the driver installs
// another. Any thread may read while another installs, so the installed one sits in an atomic pointer.

#include <atomic>

namespace platform {

template <typename Service> class ReplaceableService {
public:
    // The default is asked for on every read that finds nothing installed, so it may be made on first use.
    using DefaultProvider = Service& (*)();

    // Constant-initialised, so the seam works from any static initialiser.
    constexpr explicit ReplaceableService(DefaultProvider builtIn) : builtIn_(builtIn) {}
    ReplaceableService(const ReplaceableService&) = delete;
    ReplaceableService& operator=(const ReplaceableService&) = delete;

    Service& get() const {
        Service* service = installed_.load();
        return service ? *service : builtIn_();
    }

    // Installs a service (borrowed); null puts the default back. Answers the one installed before.
    Service* install(Service* service) { return installed_.exchange(service); }

private:
    DefaultProvider builtIn_;
    std::atomic<Service*> installed_{nullptr};
};

} // namespace platform
