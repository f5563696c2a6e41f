#pragma once
// Which push buttons look like the default, read two ways: the style the button has
// (BS_DEFPUSHBUTTON) and what the screen shows (its frame two pixels thick, not one).

#include "platform/dialogs.h"
#include "platform/drivers/HeadlessSession.h"

#include <vector>

namespace testsupport {

// The ids among `ids` whose button has the default push button's style; an id the dialog lacks is
// passed over by both.
inline std::vector<int> styledAsDefault(const platform::HeadlessSession& session,
                                        const std::vector<int>& ids) {
    std::vector<int> found;
    for (int id : ids)
        if (HWND button = session.dialogControl(id);
            button &&
            (static_cast<UINT>(GetWindowLongW(button, GWL_STYLE)) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            found.push_back(id);
    return found;
}

// Whether the button shows a thick frame: halfway down its left edge, the second column is the
// frame's colour as the first is. Read from the screen as last painted; a window that is gone shows
// none.
inline bool framedAsDefault(const platform::HeadlessSession& session, HWND button) {
    RECT box{};
    if (!GetWindowRect(button, &box))
        return false;
    const int middle = (box.top + box.bottom) / 2;
    return session.pixel(box.left + 1, middle) == session.pixel(box.left, middle);
}

// The ids among `ids` whose button in the top dialog shows a thick frame.
inline std::vector<int> framedAsDefault(const platform::HeadlessSession& session,
                                        const std::vector<int>& ids) {
    std::vector<int> found;
    for (int id : ids)
        if (framedAsDefault(session, session.dialogControl(id)))
            found.push_back(id);
    return found;
}

} // namespace testsupport
