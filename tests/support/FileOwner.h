#pragma once
// Who owns a file, user and group, as a test compares and prints it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>

namespace testsupport {

struct FileOwner {
    uid_t user;
    gid_t group;
    bool operator==(const FileOwner&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FileOwner& owner) {
    return out << owner.user << ":" << owner.group;
}

// Of what path names itself, a link included.
inline FileOwner ownerOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid};
}

} // namespace testsupport
