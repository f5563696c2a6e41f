#pragma once
// Runs another program (or this test program again) as a separate process and waits for its end.

#include "support/HangLimit.h"

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

// What a started program is given: its arguments after its own name, and this process's environment
// with extraEnvironment ("NAME=value" entries) put first, so that an extra entry wins over one of the
// same name. The pointers stay valid while the launch lives.
class ChildLaunch {
public:
    ChildLaunch(const std::string& program, std::vector<std::string> arguments,
                std::vector<std::string> extraEnvironment)
        : arguments_(std::move(arguments)), environment_(std::move(extraEnvironment)) {
        arguments_.insert(arguments_.begin(), program);
        for (std::string& argument : arguments_)
            argv_.push_back(argument.data());
        argv_.push_back(nullptr);
        for (std::string& entry : environment_)
            envp_.push_back(entry.data());
        for (char** entry = environ; *entry; ++entry)
            envp_.push_back(*entry);
        envp_.push_back(nullptr);
    }
    ChildLaunch(const ChildLaunch&) = delete;
    ChildLaunch& operator=(const ChildLaunch&) = delete;

    char* const* argv() const { return argv_.data(); }
    char* const* envp() const { return envp_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<std::string> environment_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// An errorOutput that starts the program with stdin, stdout and stderr closed.
constexpr int kClosedStreams = -2;

// Starts program with arguments, given the environment as ChildLaunch says; it writes its errors to
// errorOutput when that is not -1 (or kClosedStreams), and the rest to output when that is not -1.
// 0 when it could not start.
inline pid_t spawnChildProcess(const std::string& program, std::vector<std::string> arguments,
                               std::vector<std::string> extraEnvironment = {}, int errorOutput = -1,
                               int output = -1) {
    const ChildLaunch launch(program, std::move(arguments), std::move(extraEnvironment));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errorOutput >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
    if (output >= 0)
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    if (errorOutput == kClosedStreams) {
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addclose(&actions, stream);
    }
    pid_t child = 0;
    const int error = posix_spawn(&child, program.c_str(), &actions, nullptr, launch.argv(), launch.envp());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : 0;
}

// The exit status of child, or -1 when it did not end within limit (it is then killed) or ended by a
// signal.
inline int waitForChildProcess(pid_t child, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program's exit status, or -1 when it could not be started, did not end within limit (it is
// then killed) or ended by a signal.
inline int runChildProcess(const std::string& program, std::vector<std::string> arguments,
                           std::vector<std::string> extraEnvironment = {},
                           std::chrono::seconds limit = kHangLimit) {
    const pid_t child = spawnChildProcess(program, std::move(arguments), std::move(extraEnvironment));
    if (child == 0)
        return -1;
    return waitForChildProcess(child, limit);
}

} // namespace testsupport
