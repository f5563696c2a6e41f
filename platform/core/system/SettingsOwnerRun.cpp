#include "system/SettingsOwnerRun.h"

#include "ConfigDir.h"
#include "system/FolderWalk.h"
#include "system/Messages.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Of the folder whose owner the settings are: that folder, else the nearest folder of its path that is
// there (where the walk stopped).
std::optional<struct stat> settingsOwnersFolderInfo() {
    const std::string path = settingsOwnersFolder();
    if (path.empty())
        return std::nullopt;
    const FolderWalk walk = walkToFolder(AT_FDCWD, "", path, false);
    const FileDescriptor& folder = walk.end == FolderWalk::End::Opened ? walk.folder : walk.reached;
    struct stat info {};
    if (!folder.ok() || fstat(folder.get(), &info) != 0)
        return std::nullopt;
    return info;
}

// The ids the user logs in with; a user the password file does not know has the folder's group alone.
Ids idsOf(const struct stat& folder) {
    Ids ids{folder.st_uid, folder.st_gid, {folder.st_gid}};
    const passwd* entry = getpwuid(folder.st_uid);
    if (!entry || !entry->pw_name)
        return ids;
    const std::string name = entry->pw_name;
    ids.group = entry->pw_gid;
    ids.groups.assign(16, 0);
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

// 0, or why not (errno). Groups first: once the user is given up, they cannot be changed.
int takeIds(const Ids& ids) {
    if (setgroups(ids.groups.size(), ids.groups.data()) != 0 ||
        setresgid(ids.group, ids.group, ids.group) != 0 || setresuid(ids.user, ids.user, ids.user) != 0)
        return errno;
    return 0;
}

// Whether the run now has only the user's ids, file system ones included, and root cannot come back.
bool holdsOnlyIds(const Ids& ids) {
    uid_t users[3] = {};
    gid_t groups[3] = {};
    if (getresuid(&users[0], &users[1], &users[2]) != 0 || getresgid(&groups[0], &groups[1], &groups[2]) != 0)
        return false;
    for (int i = 0; i < 3; ++i)
        if (users[i] != ids.user || groups[i] != ids.group)
            return false;
    // Given no valid id, each answers the one it has and changes nothing.
    if (setfsuid(static_cast<uid_t>(-1)) != static_cast<int>(ids.user) ||
        setfsgid(static_cast<gid_t>(-1)) != static_cast<int>(ids.group))
        return false;
    return setuid(0) != 0 && seteuid(0) != 0 && setgid(0) != 0;
}

} // namespace

bool runAsSettingsOwner() {
    if (!hasRootsIds())
        return true;
    const std::optional<struct stat> folder = settingsOwnersFolderInfo();
    if (!folder || folder->st_uid == 0)
        return true;
    const Ids ids = idsOf(*folder);
    std::string why;
    if (const int error = takeIds(ids); error != 0)
        why = std::strerror(error);
    else if (!holdsOnlyIds(ids))
        why = "root could still be taken back";
    if (why.empty())
        return true;
    tell("cannot give up root to run as user {}, whose home this is ({}); not running as root in another "
         "user's home",
         {std::to_string(ids.user), why});
    return false;
}

} // namespace platform
