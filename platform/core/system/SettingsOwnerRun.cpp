#include "system/SettingsOwnerRun.h"

#include "ConfigDir.h"
#include "system/FolderWalk.h"
#include "system/Messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// Groups below this (GID_MIN of login.defs on Debian and most systems) are the system's own: disk,
// shadow, adm and the like.
constexpr gid_t kFirstUsersGroup = 1000;

struct Ids {
    uid_t user;
    gid_t group;
    std::vector<gid_t> groups;
};

// Any of the three: a saved uid 0 alone would let the run become root again. One it cannot look at
// counts too, so it is given up where it can be.
bool hasRootsIds() {
    uid_t real = 0;
    uid_t effective = 0;
    uid_t saved = 0;
    return getresuid(&real, &effective, &saved) != 0 || real == 0 || effective == 0 || saved == 0;
}

// The settings path walked from the top, so that a relative one counts the folders above the working
// folder too.
FolderWalk walkOfSettingsPath() {
    std::string path = configDir();
    if (!path.empty() && path[0] != '/') {
        std::error_code failed;
        const std::filesystem::path working = std::filesystem::current_path(failed);
        if (!failed)
            path = (working / path).string();
    }
    return walkToFolder(AT_FDCWD, "", path, false);
}

std::string groupNamed(gid_t id) {
    const struct group* entry = getgrgid(id);
    const std::string number = std::to_string(id);
    return entry && entry->gr_name ? number + " (" + entry->gr_name + ")" : number;
}

// The ids the user logs in with. A user the password file does not know has the group of what their
// settings were found by alone, where that is no group of the system's; else nothing, with why.
std::optional<Ids> idsOf(uid_t user, gid_t foundGroup, std::string* why) {
    const passwd* entry = getpwuid(user);
    if (!entry || !entry->pw_name) {
        if (foundGroup < kFirstUsersGroup) {
            *why = "the password file does not know the user, and their folder's group, " +
                   groupNamed(foundGroup) + ", is one of the system's";
            return std::nullopt;
        }
        return Ids{user, foundGroup, {foundGroup}};
    }
    const std::string name = entry->pw_name;
    Ids ids{user, entry->pw_gid, std::vector<gid_t>(16, 0)};
    int count = static_cast<int>(ids.groups.size());
    while (getgrouplist(name.c_str(), ids.group, ids.groups.data(), &count) < 0) {
        // count is now the number it needs.
        if (count <= static_cast<int>(ids.groups.size()))
            count = static_cast<int>(ids.groups.size()) * 2;
        ids.groups.assign(static_cast<size_t>(count), 0);
    }
    ids.groups.resize(static_cast<size_t>(count));
    return ids;
}

// Empty, or which call failed and why. Groups first: once the user is given up, they cannot be changed.
std::string takeIds(const Ids& ids) {
    if (setgroups(ids.groups.size(), ids.groups.data()) != 0)
        return std::string("the groups: ") + std::strerror(errno);
    if (setresgid(ids.group, ids.group, ids.group) != 0)
        return std::string("the group: ") + std::strerror(errno);
    if (setresuid(ids.user, ids.user, ids.user) != 0)
        return std::string("the user: ") + std::strerror(errno);
    return {};
}

std::vector<gid_t> sortedUnique(std::vector<gid_t> groups) {
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    return groups;
}

// Empty where the run now has only the user's ids, file system ones included, and root cannot come
// back; else which of them fails that.
std::string whyIdsNotHeld(const Ids& ids) {
    const int count = getgroups(0, nullptr);
    std::vector<gid_t> groups(static_cast<size_t>(std::max(count, 0)));
    if (count < 0 || getgroups(count, groups.data()) != count ||
        sortedUnique(groups) != sortedUnique(ids.groups))
        return "the groups: other groups are still held";
    gid_t real = 0;
    gid_t effective = 0;
    gid_t saved = 0;
    // Given no valid id, setfsgid and setfsuid answer the one they have and change nothing.
    if (getresgid(&real, &effective, &saved) != 0 || real != ids.group || effective != ids.group ||
        saved != ids.group || setfsgid(static_cast<gid_t>(-1)) != static_cast<int>(ids.group) ||
        setgid(0) == 0)
        return "the group: root's group could still be taken back";
    uid_t users[3] = {};
    if (getresuid(&users[0], &users[1], &users[2]) != 0 || users[0] != ids.user || users[1] != ids.user ||
        users[2] != ids.user || setfsuid(static_cast<uid_t>(-1)) != static_cast<int>(ids.user) ||
        setuid(0) == 0 || seteuid(0) == 0)
        return "the user: root could still be taken back";
    return {};
}

// Whether HOME names a folder of root's: a run given up to a player then finds its display and sound
// through root's files, so it takes the player's home as su does. Not where the settings path is built
// from HOME: the settings stay where they were found.
bool homeIsRootsAlone() {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/' || settingsPathFromHome())
        return false;
    const FolderWalk walk = walkToFolder(AT_FDCWD, "", home, false, true);
    struct stat info {};
    return walk.end == FolderWalk::End::Opened && fstat(walk.folder.get(), &info) == 0 && info.st_uid == 0;
}

void takeUsersEnvironment(uid_t user) {
    const passwd* entry = getpwuid(user);
    if (!entry || !entry->pw_name || !entry->pw_dir)
        return;
    setenv("HOME", entry->pw_dir, 1);
    setenv("USER", entry->pw_name, 1);
    setenv("LOGNAME", entry->pw_name, 1);
}

} // namespace

bool runAsSettingsOwner() {
    if (!hasRootsIds())
        return true;
    const FolderWalk walk = walkOfSettingsPath();
    if (walk.owner == 0) {
        keepToRootsFolders();
        return true;
    }
    const bool rootsHome = homeIsRootsAlone();
    std::string why;
    if (const std::optional<Ids> ids = idsOf(walk.owner, walk.ownersGroup, &why)) {
        why = takeIds(*ids);
        if (why.empty())
            why = whyIdsNotHeld(*ids);
    }
    if (why.empty()) {
        if (rootsHome)
            takeUsersEnvironment(walk.owner);
        return true;
    }
    tell("cannot give up root to run as user {}, whose settings these are ({}); not running as root in "
         "another user's folder",
         {std::to_string(walk.owner), why});
    return false;
}

} // namespace platform
