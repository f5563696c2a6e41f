#pragma once
// Runs another program (or this test program again) as a separate process and waits for its end.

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

// Starts program with arguments; it sees this process's environment with extraEnvironment ("NAME=value"
// entries) put first, so that an extra entry wins over one of the same name, and writes its errors to
// errorOutput when that is not -1. 0 when it could not start.
inline pid_t spawnChildProcess(const std::string& program, std::vector<std::string> arguments,
                               std::vector<std::string> extraEnvironment = {}, int errorOutput = -1) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> environment;
    for (std::string& entry : extraEnvironment)
        environment.push_back(entry.data());
    for (char** entry = environ; *entry; ++entry)
        environment.push_back(*entry);
    environment.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errorOutput >= 0)
        posix_spawn_file_actions_adddup2(&actions, errorOutput, STDERR_FILENO);
    pid_t child = 0;
    const int error =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : 0;
}

// The program's exit status, or -1 when it could not be started, did not end within limit (it is
// then killed) or ended by a signal.
inline int runChildProcess(const std::string& program, std::vector<std::string> arguments,
                           std::vector<std::string> extraEnvironment = {},
                           std::chrono::seconds limit = std::chrono::seconds(60)) {
    const pid_t child = spawnChildProcess(program, std::move(arguments), std::move(extraEnvironment));
    if (child == 0)
        return -1;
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

} // namespace testsupport
