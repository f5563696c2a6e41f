#include "InstanceChannel.h"

#include "ConfigDir.h"
#include "Driver.h"
#include "WindowManager.h"
#include "process/RuntimeDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace platform {
namespace {

// One request, from the connect to the answer: a copy that is stopped or hung answers nothing, and
// must not hold the one asking any longer than this.
constexpr auto kExchangeTime = std::chrono::milliseconds(1000);
constexpr size_t kMaxRequest = 1024;
constexpr int kBacklog = 4;

using SteadyClock = std::chrono::steady_clock;

bool addressFor(const std::string& path, sockaddr_un* address) {
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

// What is left of the time until deadline for poll: 0 once it has passed.
int msLeft(SteadyClock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Whether fd became ready for events before deadline.
bool readyWithin(int fd, short events, SteadyClock::time_point deadline) {
    for (;;) {
        pollfd ready{fd, events, 0};
        const int left = msLeft(deadline);
        const int n = poll(&ready, 1, left);
        if (n > 0)
            return true;
        if (n == 0 || errno != EINTR || left == 0)
            return false;
    }
}

// Connected without blocking: a copy that no longer accepts (stopped, say) fills its queue, and a
// blocking connect would then wait for it for good.
int connectTo(const std::string& path, SteadyClock::time_point deadline) {
    sockaddr_un address;
    if (!addressFor(path, &address))
        return -1;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    // A full queue answers EAGAIN at once: that copy is not answering now.
    int error = errno;
    if (error == EINPROGRESS && readyWithin(fd, POLLOUT, deadline)) {
        socklen_t size = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            return fd;
    }
    ::close(fd);
    return -1;
}

// Reads one line (without its newline) by deadline, so a peer that trickles bytes holds us no longer
// than one that sends nothing.
bool readLine(int fd, std::string* line, SteadyClock::time_point deadline) {
    line->clear();
    char buffer[256];
    while (line->size() < kMaxRequest) {
        if (!readyWithin(fd, POLLIN, deadline))
            return false;
        // Peeked first, so nothing after the newline is taken from the stream.
        ssize_t n =
            recv(fd, buffer, std::min(sizeof buffer, kMaxRequest - line->size()), MSG_PEEK | MSG_DONTWAIT);
        if (n <= 0)
            return false;
        const char* newline = static_cast<const char*>(std::memchr(buffer, '\n', static_cast<size_t>(n)));
        size_t take = newline ? static_cast<size_t>(newline - buffer) + 1 : static_cast<size_t>(n);
        if (recv(fd, buffer, take, MSG_DONTWAIT) != static_cast<ssize_t>(take))
            return false;
        if (newline) {
            line->append(buffer, take - 1);
            return true;
        }
        line->append(buffer, take);
    }
    return false;
}

bool writeAll(int fd, const std::string& text, SteadyClock::time_point deadline) {
    size_t done = 0;
    while (done < text.size()) {
        if (!readyWithin(fd, POLLOUT, deadline))
            return false;
        ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string field(const std::string& value, bool given) {
    std::string out = given ? "=" + value : "";
    for (char& c : out)
        if (c == '\t' || c == '\n')
            c = ' ';
    return out;
}

std::string request(const char* verb, const std::string& className, const std::string& title,
                    bool nameGiven) {
    return std::string(verb) + "\t" + field(className, !className.empty()) + "\t" + field(title, nameGiven) +
           "\n";
}

} // namespace

InstanceChannel& instanceChannel() {
    static InstanceChannel instance;
    return instance;
}

// Through the runtime folder's descriptor (see RuntimeFolder::reached): a socket's address is a path,
// and one by the folder's own path could be sent elsewhere by a folder swapped in after the check.
std::string instanceChannelPath() {
    const RuntimeFolder folder = runtimeFolder();
    if (folder.fd < 0)
        return {};
    return folder.reached + "/windows-" + settingsFolderKey(configDir()) + ".sock";
}

InstanceChannel::~InstanceChannel() {
    close();
}

bool InstanceChannel::open(const std::string& requested) {
    close();
    // A socket path that is not what we made, or too long to bind, sends us to a private folder.
    std::string path = requested;
    sockaddr_un address;
    std::string why;
    if (!addressFor(path, &address))
        why = "the socket path " + shownRuntimePath(path) + " is longer than " +
              std::to_string(sizeof address.sun_path - 1) + " bytes";
    else if (!isOurSocket(path, &why))
        why = "the socket " + shownRuntimePath(why);
    if (!why.empty()) {
        const RuntimeFolder own = useOwnRuntimeFolder(why);
        size_t slash = requested.rfind('/');
        path = own.reached + "/" + requested.substr(slash == std::string::npos ? 0 : slash + 1);
        if (own.fd < 0 || !addressFor(path, &address))
            return false;
    }
    path_ = path;
    foundAnother_ = false;
    raisedAnother_ = false;
    return true;
}

// Only a copy with windows of its own takes the path, so one that gives way at start never holds it
// against the copy it gives way to.
void InstanceChannel::listen() {
    listenTried_ = true;
    sockaddr_un address;
    if (!addressFor(path_, &address))
        return;
    if (int other = connectTo(path_, SteadyClock::now() + kExchangeTime); other >= 0) {
        ::close(other);
        return; // another copy answers here: this one keeps asking it
    }
    unlink(path_.c_str()); // left behind by a copy that did not end cleanly
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, kBacklog) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    listenFd_ = fd;
    server_ = std::thread([this] { serve(); });
}

void InstanceChannel::close() {
    if (listenFd_ >= 0) {
        char stop = 0;
        if (write(stopPipe_[1], &stop, 1) < 0) {
            // The server also ends when the socket closes below.
        }
        if (server_.joinable())
            server_.join();
        ::close(listenFd_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
        unlink(path_.c_str());
        listenFd_ = -1;
        stopPipe_[0] = stopPipe_[1] = -1;
    }
    path_.clear();
    listenTried_ = false;
}

void InstanceChannel::publish(std::vector<Published> windows) {
    {
        std::lock_guard lock(mutex_);
        published_ = std::move(windows);
    }
    if (opened() && !listenTried_)
        listen();
}

bool InstanceChannel::find(const std::string& className, const std::string& title, bool nameGiven) {
    const bool found = asksOthers() && ask(request("find", className, title, nameGiven));
    foundAnother_ = foundAnother_ || found;
    return found;
}

bool InstanceChannel::raise(const std::string& className, const std::string& title, bool nameGiven) {
    const bool raised = asksOthers() && ask(request("raise", className, title, nameGiven));
    raisedAnother_ = raisedAnother_ || raised;
    return raised;
}

bool InstanceChannel::ask(const std::string& text) {
    const auto deadline = SteadyClock::now() + kExchangeTime;
    int fd = connectTo(path_, deadline);
    if (fd < 0)
        return false;
    std::string reply;
    bool answered = writeAll(fd, text, deadline) && readLine(fd, &reply, deadline);
    ::close(fd);
    return answered && reply == "yes";
}

void InstanceChannel::serve() {
    for (;;) {
        pollfd ready[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (poll(ready, 2, -1) < 0)
            continue;
        if (ready[1].revents)
            return;
        if (!(ready[0].revents & POLLIN))
            continue;
        int connection = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

// Runs on the server thread: it reads only the published list and hands a raise to the program's
// thread as input.
void InstanceChannel::answer(int connection) {
    const auto deadline = SteadyClock::now() + kExchangeTime;
    std::string line;
    if (!readLine(connection, &line, deadline))
        return;
    bool isFind = line.rfind("find\t", 0) == 0;
    bool isRaise = line.rfind("raise\t", 0) == 0;
    bool found = (isFind || isRaise) && matches(line, line.find('\t') + 1);
    if (found && isRaise) {
        windowManager().input().push(InputEvent{InputEvent::Kind::RaiseRequest});
        driver().wake();
    }
    writeAll(connection, found ? "yes\n" : "no\n", deadline);
}

bool InstanceChannel::matches(const std::string& request, size_t fieldsStart) const {
    size_t tab = request.find('\t', fieldsStart);
    if (tab == std::string::npos)
        return false;
    std::string wantedClass = request.substr(fieldsStart, tab - fieldsStart);
    std::string wantedTitle = request.substr(tab + 1);
    std::lock_guard lock(mutex_);
    for (const Published& w : published_) {
        if (!wantedClass.empty() && strcasecmp(wantedClass.c_str() + 1, w.className.c_str()) != 0)
            continue;
        if (!wantedTitle.empty() && wantedTitle.substr(1) != w.title)
            continue;
        return true;
    }
    return false;
}

} // namespace platform
