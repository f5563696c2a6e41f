#pragma once
// A dialog taller than the room it has scrolls its controls: it stands over the whole work area with a
// scroll bar along the right edge of its client area, whose thumb drags and whose track pages, and the
// wheel turns it. The dialog's client coordinates stay those of its contents (see ContentScroll), and
// its client rectangle is the part of them that shows.

#include "platform/window.h"

namespace platform {

constexpr int kDialogScrollBarWidth = 13;

// Gives the dialog, whose client area shows less than contentHeight rows, its scroll bar.
void makeScrolling(HWND dialog, int contentHeight);
bool isScrolling(HWND dialog);
// The dialog's scroll bar, or null: a child window, but no control of the dialog's, which neither the
// keys nor GetDlgItem find.
HWND scrollBarOf(HWND dialog);
// How many rows of the dialog's contents lie scrolled away above its client area.
int scrollPosition(HWND dialog);
// Scrolls the dialog to the position, kept between the top and the end of its contents.
void scrollTo(HWND dialog, int position);
// WM_MOUSEWHEEL's wParam.
void scrollByWheel(HWND dialog, WPARAM wParam);

// Scrolls the dialog, when it scrolls at all, so the control lies wholly inside its client area
// (or its top does, when it is taller than the area). Does nothing for a dialog that fits.
void scrollIntoView(HWND dialog, HWND control);

} // namespace platform
