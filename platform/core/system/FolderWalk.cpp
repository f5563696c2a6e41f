#include "system/FolderWalk.h"

#include "system/LinkSteps.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t kOwnerOnly = 0700;

// The names of path in order, without the empty ones and "." that change nothing.
std::deque<std::string> namesOf(const std::string& path) {
    std::deque<std::string> names;
    for (size_t at = 0; at <= path.size();) {
        size_t slash = path.find('/', at);
        if (slash == std::string::npos)
            slash = path.size();
        std::string name = path.substr(at, slash - at);
        if (!name.empty() && name != ".")
            names.push_back(std::move(name));
        at = slash + 1;
    }
    return names;
}

std::string joined(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

FolderWalk stopped(FolderWalk::End end, int error, std::string at) {
    FolderWalk walk;
    walk.end = end;
    walk.error = error;
    walk.at = std::move(at);
    return walk;
}

// Stopped by error at the folder at: one this user may not enter, or another failure.
FolderWalk stoppedAt(int error, std::string at) {
    return stopped(refusesEntry(error) ? FolderWalk::End::NotEntered : FolderWalk::End::Failed, error,
                   std::move(at));
}

// Whether two paths name the same way however they are spelt ("dir/", "./dir" and "dir" do), so that a
// link that is the settings folder itself is told as such.
bool sameWay(const std::string& one, const std::string& other) {
    return !one.empty() && !other.empty() && (one[0] == '/') == (other[0] == '/') &&
           namesOf(one) == namesOf(other);
}

} // namespace

bool refusesEntry(int error) {
    return error == EACCES || error == EPERM;
}

std::string FolderWalk::problem(const std::string& shown) const {
    const std::string cause = std::strerror(error);
    switch (end) {
    case End::Opened:
        return {};
    case End::RefusedLink:
        if (sameWay(at, shown))
            return "the settings folder " + shown + " is a link another user made, which is not followed";
        return "the way to the settings folder " + shown + " passes " + at +
               ", a link another user made, which is not followed";
    case End::NotEntered:
        if (at.empty())
            return "the settings folder " + shown + " cannot be entered (" + cause + ")";
        return "the settings folder " + shown + " cannot be reached: " + at + " cannot be entered (" + cause +
               ")";
    case End::NotMade:
        return "cannot make the settings folder " + shown + " (" + cause + ")";
    case End::OthersFolder:
        if (at.empty())
            return "the settings folder " + shown + " is another user's, and a run as root keeps out of it";
        return "the way to the settings folder " + shown + " passes " + at +
               ", a folder of another user's, and a run as root keeps out of it";
    case End::OpenToOthers:
        return "the settings folder " + shown +
               " may be written by other users, and a run as root keeps out of it";
    case End::Missing:
    case End::Failed:
        break;
    }
    return "cannot open the settings folder " + shown + " (" + cause + ")";
}

namespace {

// One walk: where it stands, what is left of the path, and whose the way was so far.
class Walker {
public:
    Walker(bool make, bool searchOnly, bool rootsOnly)
        : make_(make), searchOnly_(searchOnly), rootsOnly_(rootsOnly) {}

    FolderWalk walk(int from, const std::string& shownFrom, const std::string& path);

    // Where a walk that stopped stood, and what it left.
    FileDescriptor here;
    std::deque<std::string> names;
    uid_t owner = 0;
    gid_t ownersGroup = 0;

private:
    // here is now the folder looked at as info, shown at shown: counted, and checked where only root's
    // will do. Nothing, or why the walk stops.
    std::optional<FolderWalk> standIn(const struct stat& info, const std::string& shown) {
        hereInfo_ = info;
        count(info.st_uid, info.st_gid);
        if (rootsOnly_ && info.st_uid != 0)
            return stopped(FolderWalk::End::OthersFolder, 0, names.empty() ? "" : shown);
        return std::nullopt;
    }
    void count(uid_t user, gid_t group) {
        if (user == 0)
            return;
        owner = user;
        ownersGroup = group;
    }
    // Links the system's own (root's) and the running user's own are followed; another user's could
    // lead a run as root anywhere that user chose.
    bool mayFollow(const std::optional<uid_t>& maker) const {
        return maker && (*maker == 0 || *maker == geteuid());
    }

    bool make_;
    bool searchOnly_;
    bool rootsOnly_;
    struct stat hereInfo_ {};
};

FolderWalk Walker::walk(int from, const std::string& shownFrom, const std::string& path) {
    if (path.empty())
        return stopped(FolderWalk::End::Missing, ENOENT, path);
    // The longest path the system itself would take, so a longer one is refused alike everywhere.
    if (path.size() >= PATH_MAX)
        return stopped(FolderWalk::End::Failed, ENAMETOOLONG, path);
    const bool absolute = path[0] == '/';
    names = namesOf(path);
    std::string shown = absolute ? "/" : shownFrom;
    here.reset(openat(absolute ? AT_FDCWD : from, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!here.ok() || fstat(here.get(), &info) != 0) {
        const int error = errno;
        return stoppedAt(error, names.empty() ? "" : shown.empty() ? "." : shown);
    }
    if (auto stop = standIn(info, shown.empty() ? "." : shown))
        return std::move(*stop);
    LinkSteps links;
    while (!names.empty()) {
        // Left at the front until walked, so a walk that stops leaves it unwalked.
        const std::string name = names.front();
        const std::string stepShown = joined(shown, name);
        // O_PATH: nothing is opened for reading, and no link is followed.
        FileDescriptor step(openat(here.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!step.ok() && errno == ENOENT && make_) {
            if (mkdirat(here.get(), name.c_str(), kOwnerOnly) != 0 && errno != EEXIST)
                return stopped(FolderWalk::End::NotMade, errno, stepShown);
            step.reset(openat(here.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        }
        if (!step.ok()) {
            if (errno == ENOENT)
                return stopped(FolderWalk::End::Missing, errno, stepShown);
            // A name refused its look-up: the folder it is in may not be entered.
            const int error = errno;
            return stoppedAt(error, !refusesEntry(error) ? stepShown : shown.empty() ? "." : shown);
        }
        // A FUSE mount that lets only the user who mounted it in answers even the look at it with EACCES.
        if (fstat(step.get(), &info) != 0) {
            const int error = errno;
            return stoppedAt(error, names.size() == 1 ? "" : stepShown);
        }
        if (S_ISLNK(info.st_mode)) {
            const std::optional<uid_t> maker = LinkSteps::makerOf(info, hereInfo_);
            if (maker)
                count(*maker, info.st_nlink == 1 ? info.st_gid : hereInfo_.st_gid);
            if (!mayFollow(maker))
                return stopped(FolderWalk::End::RefusedLink, 0, stepShown);
            int error = 0;
            const std::optional<std::string> text = links.follow(step.get(), &error);
            if (!text)
                return stopped(FolderWalk::End::Failed, error, stepShown);
            const std::string& target = *text;
            names.pop_front();
            std::deque<std::string> more = namesOf(target);
            names.insert(names.begin(), more.begin(), more.end());
            // A relative link goes on from the folder it is in, an absolute one from the top.
            if (target[0] == '/') {
                here.reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                // Not `shown = "/"`: GCC 12 at -O2 and above takes that copy for an overlapping one
                // (-Wrestrict, a false alarm).
                shown.assign(1, '/');
                if (!here.ok() || fstat(here.get(), &info) != 0) {
                    const int failed = errno;
                    return stoppedAt(failed, shown);
                }
                if (auto stop = standIn(info, shown))
                    return std::move(*stop);
            }
            continue;
        }
        if (!S_ISDIR(info.st_mode))
            return stopped(FolderWalk::End::Failed, ENOTDIR, stepShown);
        names.pop_front();
        here = std::move(step);
        shown = stepShown;
        if (auto stop = standIn(info, shown))
            return std::move(*stop);
    }
    if (rootsOnly_ && othersMayWriteInto(hereInfo_))
        return stopped(FolderWalk::End::OpenToOthers, 0, "");
    FolderWalk walk;
    if (searchOnly_)
        walk.folder = std::move(here);
    else
        walk.folder.reset(openat(here.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!walk.folder.ok()) {
        const int error = errno;
        return stoppedAt(error, "");
    }
    walk.end = FolderWalk::End::Opened;
    walk.at = shown;
    return walk;
}

std::string joinedNames(const std::deque<std::string>& names) {
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : "/") + name;
    return joined;
}

} // namespace

FolderWalk walkToFolder(int from, const std::string& shownFrom, const std::string& path, bool make,
                        bool searchOnly, bool rootsOnly) {
    Walker walker(make, searchOnly, rootsOnly);
    FolderWalk walk = walker.walk(from, shownFrom, path);
    walk.owner = walker.owner;
    walk.ownersGroup = walker.ownersGroup;
    if (walk.end != FolderWalk::End::Opened) {
        walk.reached = std::move(walker.here);
        walk.unwalked = joinedNames(walker.names);
    }
    return walk;
}

} // namespace platform
