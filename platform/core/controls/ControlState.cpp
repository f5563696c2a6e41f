#include "ControlState.h"

#include "platform/window.h"

#include <unordered_map>

namespace platform {
namespace {

std::unordered_map<HWND, ControlState>& states() {
    static std::unordered_map<HWND, ControlState> all;
    return all;
}

// A test's fresh start forgets windows without destroying them; their handles never come back, so
// their states are dropped whenever a new one is made.
void dropStale() {
    auto& all = states();
    for (auto it = all.begin(); it != all.end();)
        it = IsWindow(it->first) ? std::next(it) : all.erase(it);
}

} // namespace

ControlState& controlState(HWND hwnd) {
    auto& all = states();
    auto found = all.find(hwnd);
    if (found != all.end())
        return found->second;
    dropStale();
    return all[hwnd];
}

void forgetControlState(HWND hwnd) {
    states().erase(hwnd);
}

} // namespace platform
