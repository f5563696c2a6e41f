#pragma once
// The built program running as a child process, to be watched, signalled and waited for.

#include "support/ChildProcess.h"
#include "window/InstanceChannel.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace testsupport {

// SDL's offscreen video driver, for the program's own SDL driver without a display. Its EGL library
// leaks at exit, so it is kept out; the driver draws in software anyway.
inline std::vector<std::string> offscreenDesktop() {
    return {"SDL_VIDEODRIVER=offscreen", "SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so",
            "SDL_AUDIODRIVER=dummy"};
}

class RunningProgram {
public:
    static constexpr auto kPollInterval = std::chrono::milliseconds(10);

    // Its errors go to errorOutput unless that is -1 (or kClosedStreams).
    RunningProgram(std::vector<std::string> arguments, std::vector<std::string> extraEnvironment,
                   int errorOutput = -1)
        : pid_(spawnChildProcess(std::string(NOMLET2_BINARY_DIR) + "/nomlet2", std::move(arguments),
                                 std::move(extraEnvironment), errorOutput)) {}
    ~RunningProgram() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool running() {
        if (pid_ == 0 || ended_)
            return false;
        if (waitpid(pid_, &status_, WNOHANG) == 0)
            return true;
        ended_ = true;
        return false;
    }
    void signal(int number) { kill(pid_, number); }
    pid_t pid() const { return pid_; }
    // The exit code once it ended within limit; nothing when it is still running or died of a signal.
    std::optional<int> exitCodeWithin(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(kPollInterval);
        if (!ended_ || !WIFEXITED(status_))
            return std::nullopt;
        return WEXITSTATUS(status_);
    }

private:
    pid_t pid_ = 0;
    bool ended_ = false;
    int status_ = 0;
};

// Whether a copy of the program on the desktop, on this process's settings and runtime folders, shows
// its main window (asked as a second copy would).
inline bool desktopCopyShowsItsWindow() {
    platform::InstanceChannel channel;
    return channel.open(platform::instanceChannelPath()) && channel.find("tumblar-klasse", "Nomlet 2", true);
}

// Waits until ready holds; false when the program ended first or limit passed.
inline bool waitUntil(const std::function<bool()>& ready, RunningProgram& program,
                      std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (!program.running() || std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(RunningProgram::kPollInterval);
    }
    return true;
}

} // namespace testsupport
