/*
 * Turns the game's request to start PegHelp.exe into a help page opened in a browser.
 * CreateProcessW accepts only that program name. helpViewerArguments checks the command line and
 * builds the viewer plus a file URL inside programDirectory. Then either the process recorder,
 * when one is set, receives those arguments, or startDetached spawns the viewer. startDetached
 * refuses a configured viewer that is not absolute, resolves the bare default over absolute PATH
 * entries, and spawns it with SIGPIPE at its default and no signal blocked. A detached thread then
 * reaps the child.
 */
#include "process/HelpViewer.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/process.h"
#include "platform/text.h"
#include "process/ProcessRecorder.h"
#include "system/Messages.h"
#include "text/Utf8.h"

// posix_spawn hands this to the viewer, so it runs with the game's own environment.
extern char** environ;

namespace platform {
namespace {

constexpr char kDefaultViewer[] = "xdg-open";
constexpr char kViewerVariable[] = "NOMLET2_HELP_VIEWER";
constexpr size_t kMaxHelpName = 64;

bool isPlainNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.' ||
           c == u'_' || c == u'-';
}

bool allPlain(std::u16string_view text) {
    for (char16_t c : text)
        if (!isPlainNameChar(c))
            return false;
    return true;
}

// Only text is lower-cased before comparing, so suffix must be given in lower case: "Index.HTML"
// matches ".html".
bool endsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
    if (text.size() < suffix.size())
        return false;
    std::u16string_view tail = text.substr(text.size() - suffix.size());
    for (size_t i = 0; i < tail.size(); ++i) {
        char16_t c = tail[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

// A help file name: no path, no hidden or parent entry, a page the browser shows rather than runs.
bool isHelpFileName(std::u16string_view name) {
    return !name.empty() && name.size() <= kMaxHelpName && name[0] != u'.' && allPlain(name) &&
           (endsWithNoCase(name, u".htm") || endsWithNoCase(name, u".html"));
}

// Works byte by byte on the UTF-8 path, so a multi-byte character becomes several escapes; a space
// (0x20) becomes "%20" through kHex[2] and kHex[0].
std::string percentEncodedPath(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                    c == '.' || c == '_' || c == '-' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The configured viewer as given (a relative one is refused when it is started), or the default.
std::string viewerProgram() {
    const char* configured = std::getenv(kViewerVariable);
    // A variable set but empty counts as unset and falls back to the default.
    return configured && configured[0] ? configured : kDefaultViewer;
}

// Only absolute directories of PATH are searched, so the current directory never supplies the viewer.
std::string resolveProgram(const std::string& program) {
    if (program.empty() || program[0] == '/')
        return program;
    const char* path = std::getenv("PATH");
    // Used only when PATH is unset; an empty PATH searches nothing.
    std::string_view entries = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!entries.empty()) {
        size_t colon = entries.find(':');
        std::string_view entry = entries.substr(0, colon);
        // After the last entry the remainder becomes empty, which ends the loop.
        entries = colon == std::string_view::npos ? std::string_view() : entries.substr(colon + 1);
        if (entry.empty() || entry[0] != '/')
            continue;
        std::string candidate = std::string(entry) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    // Empty means no searched folder held an executable of that name; startDetached reports it.
    return {};
}

// An ignored signal stays ignored across exec: the viewer gets SIGPIPE, which the game ignores, back at
// its default, and no signal of ours blocked. 0, or the error.
int spawnWithDefaultSignals(pid_t* pid, const std::string& program, char* const* argv) {
    posix_spawnattr_t attributes;
    if (int error = posix_spawnattr_init(&attributes); error != 0)
        return error;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigset_t nothingBlocked;
    sigemptyset(&nothingBlocked);
    // Each step runs only if the ones before succeeded, and the attributes are destroyed on every
    // path once init has worked.
    int error = posix_spawnattr_setsigdefault(&attributes, &defaults);
    if (error == 0)
        error = posix_spawnattr_setsigmask(&attributes, &nothingBlocked);
    if (error == 0)
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (error == 0)
        error = posix_spawn(pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    return error;
}

} // namespace

std::vector<std::string> helpViewerArguments(const std::u16string& commandLine,
                                             const std::string& helpDirectory) {
    // An empty directory, which is what a failed programDirectory gives, is refused along with any
    // relative one.
    if (helpDirectory.empty() || helpDirectory[0] != '/')
        return {};
    std::u16string_view line = commandLine;
    // "nomlet2.htm#options" splits into "nomlet2.htm" and "options". Without a '#' the anchor is
    // empty, and a second '#' leaves it in the anchor, where allPlain rejects it.
    size_t hash = line.find(u'#');
    std::u16string_view name = line.substr(0, hash);
    std::u16string_view anchor =
        hash == std::u16string_view::npos ? std::u16string_view() : line.substr(hash + 1);
    if (!isHelpFileName(name) || !allPlain(anchor))
        return {};
    std::string url = "file://";
    // The anchor needs no encoding, because allPlain admits only characters that are kept as they
    // are.
    url += percentEncodedPath(helpDirectory + "/" + toUtf8(name));
    if (!anchor.empty())
        url.append("#").append(toUtf8(anchor));
    return {viewerProgram(), url};
}

std::string programDirectory() {
    char buffer[PATH_MAX];
    // readlink does not terminate the buffer, so the returned length alone bounds the path.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    std::string path(buffer, static_cast<size_t>(length));
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool startDetached(const std::vector<std::string>& arguments, std::string* why) {
    if (arguments.empty()) {
        *why = "nothing to start";
        return false;
    }
    const std::string& wanted = arguments[0];
    // Only the default may be a bare name, to be searched on PATH; a configured viewer must
    // already be absolute.
    if (wanted != kDefaultViewer && wanted[0] != '/') {
        *why = std::string(kViewerVariable) + " must be an absolute path, not \"" + wanted + "\"";
        return false;
    }
    std::string program = resolveProgram(wanted);
    if (program.empty()) {
        *why = wanted + " was not found on PATH";
        return false;
    }
    // Checked before spawning so that errno can give a specific reason.
    if (access(program.c_str(), X_OK) != 0) {
        *why = "cannot run " + program + " (" + std::strerror(errno) + ")";
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int error = spawnWithDefaultSignals(&pid, program, argv.data());
    if (error != 0) {
        *why = "cannot run " + program + " (" + std::strerror(error) + ")";
        return false;
    }
    // Reaped in the background so the viewer never lingers as a zombie.
    try {
        // If no thread can be made, the start still counts as a success; the child is then never
        // reaped.
        std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    } catch (const std::system_error&) {
    }
    return true;
}

} // namespace platform

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID, LPWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION processInformation) {
    // Cleared first, so every failure leaves the caller with no handles to close.
    if (processInformation)
        *processInformation = PROCESS_INFORMATION{};
    // lstrcmpiW compares without regard to case, so "peghelp.exe" is accepted too.
    if (!applicationName || !commandLine || lstrcmpiW(applicationName, u"PegHelp.exe") != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::vector<std::string> arguments =
        platform::helpViewerArguments(commandLine, platform::programDirectory());
    if (arguments.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A non-empty recorder tests true; while one is set, nothing is started and the call succeeds.
    if (const platform::ProcessRecorder& recorder = platform::processRecorder()) {
        recorder(arguments);
        return TRUE;
    }
    // The player pressed Help and nothing opens: say why, once, where a terminal shows it.
    if (std::string why; !platform::startDetached(arguments, &why)) {
        platform::tell("cannot open the help: {}", {why});
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}
