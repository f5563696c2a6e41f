#include "DialogScroll.h"

namespace platform {

void scrollIntoView(HWND, HWND) {}

} // namespace platform
