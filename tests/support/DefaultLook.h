#pragma once
// Which push buttons of the top dialog look like its default, read two ways: the style the button
// has (BS_DEFPUSHBUTTON) and what the screen shows (its frame two pixels thick, not one).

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

// The ids among `ids` whose button shows a thick frame: halfway down its left edge, the second
// column is the frame's colour as the first is. Read from the screen as last painted.
inline std::vector<int> framedAsDefault(const platform::HeadlessSession& session,
                                        const std::vector<int>& ids) {
    std::vector<int> found;
    for (int id : ids) {
        RECT box{};
        if (!GetWindowRect(session.dialogControl(id), &box))
            continue;
        const int middle = (box.top + box.bottom) / 2;
        if (session.pixel(box.left + 1, middle) == session.pixel(box.left, middle))
            found.push_back(id);
    }
    return found;
}

} // namespace testsupport
