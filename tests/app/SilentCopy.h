#pragma once
// A stand-in for a running copy on the copies' socket, for a test to see when a later copy asks.

#include "support/RunningProgram.h"

#include <chrono>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace copies {

// Takes the copies' socket as a running copy would, and never answers what it is asked.
class SilentCopy {
public:
    explicit SilentCopy(const std::string& path) : path_(path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0) {
            close(listener_);
            listener_ = -1;
        }
    }
    ~SilentCopy() {
        for (int connection : connections_)
            close(connection);
        if (listener_ >= 0) {
            close(listener_);
            unlink(path_.c_str());
        }
    }
    SilentCopy(const SilentCopy&) = delete;
    SilentCopy& operator=(const SilentCopy&) = delete;

    bool listening() const { return listener_ >= 0; }
    // Whether asker came to ask within limit; its connection is kept open and unanswered. An asker that
    // ended without asking is no longer waited for.
    bool askedWithin(std::chrono::milliseconds limit, testsupport::RunningProgram& asker) {
        if (!listening())
            return false;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        const auto pollMs = static_cast<int>(testsupport::RunningProgram::kPollInterval.count());
        pollfd ready{listener_, POLLIN, 0};
        while (poll(&ready, 1, pollMs) <= 0) {
            const bool over = !asker.running() || std::chrono::steady_clock::now() > deadline;
            // A question sent just before the end is still queued.
            if (over && poll(&ready, 1, 0) <= 0)
                return false;
        }
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return false;
        connections_.push_back(connection);
        return true;
    }

private:
    std::string path_;
    int listener_ = -1;
    std::vector<int> connections_;
};

} // namespace copies
