#pragma once
// A test's child run as another user. The test's temporary folder may be a private one of root's that
// such a user cannot pass through, so the child's folders are made while TMPDIR is the build tree, and a
// build tree closed to the user too is a reason to skip.

#include <grp.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Becomes user, with its own group and no other; in a child.
inline bool becomeUser(uid_t user) {
    return setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0;
}

// Why user cannot pass into folder, or empty when it can.
inline std::string whyUserCannotReach(uid_t user, const std::string& folder) {
    const pid_t child = fork();
    if (child == 0)
        _exit(becomeUser(user) && access(folder.c_str(), X_OK) == 0 ? 0 : 1);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return "";
    return "user " + std::to_string(user) + " cannot reach " + folder +
           " (a folder on the way is closed to other users)";
}

} // namespace testsupport
