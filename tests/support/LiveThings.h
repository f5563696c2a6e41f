#pragma once
// What a run holds of the window system at one moment: drawing objects, device contexts, image
// lists, windows, free entries of the window-object registry and timers. Two counts taken at the same
// point of a run must be equal when nothing leaks.

#include "gdi/DeviceContext.h"
#include "gdi/GdiObjects.h"
#include "gdi/ImageList.h"
#include "platform/drivers/HeadlessSession.h"
#include "toolkit/WindowObject.h"
#include "toolkit/WindowRegistry.h"
#include "window/WindowManager.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

namespace testsupport {

struct LiveThings {
    size_t gdiObjects = 0;
    size_t dcs = 0;
    size_t imageLists = 0;
    size_t windows = 0;
    int freeWindowObjectEntries = 0;
    int timers = 0;

    bool operator==(const LiveThings&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LiveThings& t) {
    return out << "{gdi " << t.gdiObjects << ", dcs " << t.dcs << ", image lists " << t.imageLists
               << ", windows " << t.windows << ", free object entries " << t.freeWindowObjectEntries
               << ", timers " << t.timers << "}";
}

inline LiveThings liveThings(const platform::HeadlessSession& session) {
    // Objects made here take the free entries of the window registry, and leave them again.
    std::vector<std::unique_ptr<WindowObject>> probes;
    int free = 0;
    for (int i = 0; i < kWindowRegistrySize; ++i) {
        probes.push_back(std::make_unique<WindowObject>());
        free += isWindowObject(probes.back().get());
    }
    int timers = 0;
    platform::windowManager().timers().due(UINT64_MAX, [&](const platform::Timer&) {
        ++timers;
        return false;
    });
    return LiveThings{platform::gdiLiveObjectCount(),
                      platform::gdiLiveDcCount(),
                      platform::imageListTable().liveCount(),
                      session.windows().size(),
                      free,
                      timers};
}

} // namespace testsupport
