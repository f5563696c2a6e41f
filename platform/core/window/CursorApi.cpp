// The system cursors: the arrow and the wait cursor, which the host shows as its busy cursor.

#include "Driver.h"
#include "HandleTable.h"
#include "platform/window.h"

#include <memory>

namespace {

constexpr WORD kArrowId = 32512;
constexpr WORD kWaitId = 32514;

struct SystemCursor {
    WORD id;
};

struct Cursors {
    // The table gives the two cursors real handles, so SetCursor can tell them apart from any
    // other value.
    platform::HandleTable<SystemCursor> table{platform::HandleKind::Cursor};
    HCURSOR arrow =
        platform::toHandle<HCURSOR>(table.add(std::make_unique<SystemCursor>(SystemCursor{kArrowId})));
    HCURSOR wait =
        platform::toHandle<HCURSOR>(table.add(std::make_unique<SystemCursor>(SystemCursor{kWaitId})));
    HCURSOR current = nullptr;
};

Cursors& cursors() {
    static Cursors instance;
    return instance;
}

} // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    // Only a null instance with an integer id is accepted; named cursor resources are never found.
    if (instance || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return nullptr;
    }
    auto id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    // Every load of a system cursor returns the same handle.
    if (id == kArrowId)
        return cursors().arrow;
    if (id == kWaitId)
        return cursors().wait;
    SetLastError(ERROR_RESOURCE_NOT_FOUND);
    return nullptr;
}

// Null is accepted and shows the normal pointer.
HCURSOR SetCursor(HCURSOR cursor) {
    Cursors& state = cursors();
    HCURSOR previous = state.current;
    // A handle that the table does not know is treated as null.
    state.current = state.table.get(cursor) ? cursor : nullptr;
    // The host shows its busy cursor exactly while the wait cursor is current.
    platform::driver().setBusyCursor(state.current == state.wait);
    return previous;
}
