#pragma once
// How copies of the program on one settings folder find each other: the copy that has a main window
// listens on a per-user Unix socket named after the folder and answers "is there a top-level window of
// this class and title?" and "bring it to the front"; any other copy asks. One request per
// connection, one line each way, UTF-8, all within a second:
//   find<TAB>=CLASS<TAB>=TITLE   or   raise<TAB>=CLASS<TAB>=TITLE   (an empty field means "any")
//   answer: yes | no

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class InstanceChannel {
public:
    struct Published {
        std::string className;
        std::string title;
    };

    ~InstanceChannel();

    // Meets the other copies at path: this copy asks there until it publishes windows of its own.
    // A path that is not a socket of ours (a link, a folder, another user's) or too long to bind is
    // reported once, and the same name in the program's own private folder is used instead.
    // False when neither is possible.
    bool open(const std::string& path);
    void close();
    bool opened() const { return !path_.empty(); }
    bool listening() const { return listenFd_ >= 0; }
    // Whether this copy asks another one (it has not taken the path to answer there itself).
    bool asksOthers() const { return opened() && !listening(); }

    // This copy's top-level windows, as other copies may look them up (any thread may read them). The
    // first publication takes the path to answer there, unless another copy answers there already.
    void publish(std::vector<Published> windows);
    // Asks the other copy; an empty className or title matches any.
    bool find(const std::string& className, const std::string& title, bool nameGiven);
    bool raise(const std::string& className, const std::string& title, bool nameGiven);
    // Whether, since it was opened, another copy said it has the window asked for, and raised it.
    bool foundAnother() const { return foundAnother_; }
    bool raisedAnother() const { return raisedAnother_; }

private:
    void listen();
    bool ask(const std::string& request);
    void serve();
    void answer(int connection);
    bool matches(const std::string& request, size_t fieldsStart) const;

    std::string path_;
    bool listenTried_ = false;
    bool foundAnother_ = false;
    bool raisedAnother_ = false;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    std::thread server_;
    mutable std::mutex mutex_;
    std::vector<Published> published_;
};

InstanceChannel& instanceChannel();

// Where the copies on this run's settings folder meet: in the runtime directory, named after the
// folder. Empty when there is no runtime directory.
std::string instanceChannelPath();

} // namespace platform
