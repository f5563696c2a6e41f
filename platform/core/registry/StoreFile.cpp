#include "registry/StoreFile.h"

#include "system/FolderWalk.h"
#include "system/LinkSteps.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kNotASettingsFile[] = "is a link to something that is not a settings file";

std::string nameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string leadsNowhere(int error) {
    return std::string("is a link that leads nowhere (") + std::strerror(error) + ")";
}

StoreFile refused(std::string why, const struct stat& atName) {
    StoreFile found;
    found.kind = StoreFile::Kind::RefusedLink;
    found.refusal = std::move(why);
    found.info = atName;
    return found;
}

} // namespace

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

StoreFile findStoreFile(int folder, const std::string& name, const std::string& shown) {
    StoreFile found;
    struct stat atName {}; // the link at the name, once it is one
    FileDescriptor stepFolder;
    int at = folder;
    std::string stepName = name;
    std::string stepShown = shown;
    LinkSteps links;
    for (int hop = 0;; ++hop) {
        // O_PATH: nothing at the name is opened for reading, and no link is followed.
        FileDescriptor step(openat(at, stepName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        const bool looked = step.ok() && fstat(step.get(), &info) == 0;
        if (hop == 0 && (!looked || !S_ISLNK(info.st_mode))) {
            // No link: the reader and the save deal with whatever is there.
            if (looked)
                found.info = info;
            return found;
        }
        if (hop == 0)
            atName = info;
        if (!looked) {
            if (errno != ENOENT)
                return refused(leadsNowhere(errno), atName);
            // Nothing yet: a dotfiles manager may link to a file it has not made. Made only in a folder
            // of the user's.
            if (fstat(at, &info) != 0 || info.st_uid != geteuid())
                return refused("is a link into a folder of another user", atName);
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            if (!S_ISREG(info.st_mode))
                return refused(kNotASettingsFile, atName);
            if (info.st_uid != geteuid())
                return refused("is a link to a file of another user", atName);
            found.info = info;
            break;
        }
        struct stat folderInfo {};
        if (fstat(at, &folderInfo) != 0 || !LinkSteps::madeBy(info, folderInfo, geteuid()))
            return refused(hop == 0 ? "is a link another user made"
                                    : "is a link through a link another user made",
                           atName);
        int error = 0;
        const std::optional<std::string> text = links.follow(step.get(), &error);
        if (!text)
            return refused(leadsNowhere(error), atName);
        const std::string& next = *text;
        stepName = nameOf(next);
        if (stepName.empty() || stepName == "." || stepName == "..")
            return refused(kNotASettingsFile, atName);
        // Relative to the folder of the link, as the system reads it, and through no folder link another
        // user made.
        FolderWalk nextFolder = walkToFolder(at, folderOf(stepShown), folderOf(next), false);
        if (nextFolder.end == FolderWalk::End::RefusedLink)
            return refused("is a link through " + nextFolder.at + ", a link another user made", atName);
        if (nextFolder.end != FolderWalk::End::Opened)
            return refused(leadsNowhere(nextFolder.error), atName);
        stepShown = next.starts_with('/') ? next : folderOf(stepShown) + "/" + next;
        stepFolder = std::move(nextFolder.folder);
        at = stepFolder.get();
    }
    found.kind = StoreFile::Kind::Linked;
    found.linkedFolder = std::move(stepFolder);
    found.name = stepName;
    found.shown = stepShown;
    return found;
}

} // namespace platform
