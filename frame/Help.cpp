/*
 * Builds a command line of the help file's name followed by the optional anchor, then starts the
 * help viewer with it without waiting or checking the result.
 */
#include "frame/Help.h"

#include "data/ResString.h"
#include "platform/platform.h"

namespace {

constexpr LPCWSTR kHelpViewer = u"PegHelp.exe";
constexpr UINT kHelpFileStringId = 61816;
constexpr int kCommandLineUnits = 261;

// Appends text, always leaving the buffer terminated.
void append(WCHAR (&line)[kCommandLineUnits], LPCWSTR text) {
    int at = 0;
    while (at < kCommandLineUnits - 1 && line[at])
        ++at;
    // Text beyond 260 units is cut off, and a null text adds nothing.
    for (; text && *text && at < kCommandLineUnits - 1; ++text)
        line[at++] = *text;
    line[at] = 0;
}

} // namespace

int openHelp(LPCWSTR anchor) {
    WCHAR line[kCommandLineUnits] = {};
    WCHAR helpFile[kResStringSize];
    loadResString(helpFile, kHelpFileStringId);
    append(line, helpFile);
    append(line, anchor);
    CreateProcessW(kHelpViewer, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr);
    return 0;
}
