#pragma once
// A program started with stdin, stdout or stderr closed (`nomlet2 >&- 2>&- <&-`, as some launchers
// start it) would hand the free number to the next file it opens: the display's connection, say, and
// every message line would then be written into that. So the first thing the program does is put
// /dev/null on whichever of the three is closed.

namespace platform {

// False when one of them is closed and /dev/null cannot be opened for it.
bool openClosedStandardStreams();

} // namespace platform
