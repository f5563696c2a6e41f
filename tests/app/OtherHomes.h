#pragma once
// The program run on homes other than a plain local folder of the tester's: as another user (uid
// 65534), on the preloaded stand-in for other file systems (tests/helpers/LockStandIn.c) and on a real
// bindfs mount.

#include "ProgramCopies.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace homes {

constexpr uid_t kOtherUser = 65534; // nobody
// What a program run as kOtherUser ends with when that user cannot reach it.
constexpr int kUnreachable = 126;

// The environment with the stand-in preloaded for a kind of file system: "nfs", "none", "fuse" or
// "sshfs" (empty for none of them). shownOwner, when given, is a folder whose files all show another
// owner.
inline std::vector<std::string>
withLocks(const std::string& kind, std::vector<std::string> environment = testsupport::offscreenDesktop(),
          const std::string& shownOwner = "") {
    environment.push_back(std::string("LD_PRELOAD=") + NOMLET2_LOCK_STAND_IN);
    environment.push_back("NOMLET2_TEST_LOCKS=" + kind);
    environment.push_back("NOMLET2_TEST_SHOWN_OWNER=" + shownOwner);
    // The stand-in is loaded before the sanitizers' runtime, which refuses to start unless told.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    environment.push_back("ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") +
                          ":verify_asan_link_order=0");
    return environment;
}

inline std::string writeScript(const std::string& path) {
    std::ofstream(path) << "frames 5\nquit\n";
    return path;
}

inline std::string readText(const std::string& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// A user the password file does not know (a container's arbitrary uid, say), so it has no home there:
// the first such one below from. Nothing else runs as it, so its /tmp/nomlet2-UID is the test's alone.
inline uid_t userWithoutAnEntry(uid_t from = kOtherUser - 1) {
    uid_t user = from;
    while (getpwuid(user) != nullptr)
        --user;
    return user;
}

// A user without an entry that no other test process takes: this test's own process under ctest and the
// one-process run beside it each keep to a /tmp/nomlet2-UID of their own. nth (below kUsersEach) tells
// a process's users apart.
inline uid_t thisProcessesUserWithoutAnEntry(uid_t nth) {
    constexpr uid_t kProcesses = 10000;
    constexpr uid_t kUsersEach = 3;
    const uid_t slot = static_cast<uid_t>(getpid()) % kProcesses;
    return userWithoutAnEntry(kOtherUser - 1 - slot * kUsersEach - nth);
}

// /tmp/nomlet2-UID of a user nothing else runs as, removed at the end of the scope when it was not there
// before.
class TemporaryFolderOf {
public:
    explicit TemporaryFolderOf(uid_t user) : path_("/tmp/nomlet2-" + std::to_string(user)) {
        struct stat info {};
        left_ = lstat(path_.c_str(), &info) == 0;
    }
    ~TemporaryFolderOf() {
        std::error_code ignored;
        if (!left_)
            std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolderOf(const TemporaryFolderOf&) = delete;
    TemporaryFolderOf& operator=(const TemporaryFolderOf&) = delete;

    const std::string& path() const { return path_; }
    bool wasThere() const { return left_; }

private:
    std::string path_;
    bool left_ = false;
};

// Becomes user (kOtherUser unless told), with its own group and no other; in a child about to run the
// program.
inline bool becomeOtherUser(uid_t user = kOtherUser) {
    return setgroups(0, nullptr) == 0 && setgid(user) == 0 && setuid(user) == 0;
}

// Why kOtherUser cannot run the program here, or empty when it can: running as another user needs
// root, and every folder on the way to the program must let that user through.
inline std::string whyTheOtherUserCannotRun() {
    if (geteuid() != 0)
        return "running the program as another user needs root";
    const std::string program = copies::programPath();
    const pid_t child = fork();
    if (child == 0)
        _exit(becomeOtherUser() && access(program.c_str(), X_OK) == 0 ? 0 : kUnreachable);
    if (child > 0 && testsupport::waitForChildProcess(child, copies::kEndLimit) == 0)
        return "";
    return "user " + std::to_string(kOtherUser) + " cannot reach " + program +
           " (a folder on the way is closed to other users)";
}

// Runs the program as user (kOtherUser unless told) inside folder, with home (relative to folder) as its
// settings folder: its exit status as runChildProcess answers it. The test's temporary folder may be a
// private one that user cannot pass through, so the program is given its folders and its script by
// names relative to folder.
inline int runAsOtherUser(const std::string& folder, const std::vector<std::string>& arguments,
                          std::vector<std::string> environment, const std::string& home = ".",
                          uid_t user = kOtherUser) {
    const std::string program = copies::programPath();
    environment.push_back("NOMLET2_HOME=" + home);
    const testsupport::ChildLaunch launch(program, arguments, std::move(environment));
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        if (fchdir(opened) != 0 || !becomeOtherUser(user))
            _exit(kUnreachable);
        execve(program.c_str(), launch.argv(), launch.envp());
        _exit(kUnreachable);
    }
    ::close(opened);
    return child < 0 ? -1 : testsupport::waitForChildProcess(child, copies::kEndLimit);
}

// A script the other user can read, in folder; its name there.
inline std::string writeOtherUsersScript(const std::string& folder, uid_t user = kOtherUser) {
    constexpr char kName[] = "run.script";
    const std::string path = writeScript(folder + "/" + kName);
    EXPECT_EQ(chown(path.c_str(), user, user), 0);
    return kName;
}

// The same run, with what the program said.
inline copies::Ended runCopyAsOtherUser(const std::string& folder, const std::vector<std::string>& arguments,
                                        std::vector<std::string> environment, const std::string& home = ".",
                                        uid_t user = kOtherUser) {
    testing::internal::CaptureStderr();
    const int code = runAsOtherUser(folder, arguments, std::move(environment), home, user);
    return copies::Ended{code, testing::internal::GetCapturedStderr()};
}

// A runtime folder of user's own in folder (whose path that user must be able to pass: a scratch folder
// made while TMPDIR is the build tree), as the XDG_RUNTIME_DIR entry of an environment. A run that
// cannot use the settings folder keeps its lock there, where the test's own runtime folder (root's)
// would make it say that it uses a private one.
inline std::string runtimeFolderOf(const std::string& folder, uid_t user = kOtherUser) {
    const std::string path = folder + "/runtime";
    EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
    EXPECT_EQ(chown(path.c_str(), user, user), 0);
    return "XDG_RUNTIME_DIR=" + path;
}

// A bindfs mount of a fresh folder ("source", in a scratch folder of its own, mounted at "mounted"
// beside it), for as long as it lives; unmounted at the end whatever happens, before the scratch folder
// goes.
class BindMount {
public:
    // Mounts with bindfs's options; why says why not when it cannot.
    BindMount(const std::string& options, std::string* why)
        : source_(scratch_.path() + "/source"), point_(scratch_.path() + "/mounted") {
        if (mkdir(source_.c_str(), 0755) != 0 || mkdir(point_.c_str(), 0755) != 0) {
            *why = "cannot make the folders to mount";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            *why = "/dev/fuse cannot be used here";
            return;
        }
        std::string said;
        mounted_ = run("bindfs " + options + " '" + source_ + "' '" + point_ + "' 2>&1", said);
        if (!mounted_)
            *why = "bindfs cannot mount a folder here (is the package installed?): " + said;
    }
    ~BindMount() {
        std::string said;
        if (mounted_ && !run("fusermount -u '" + point_ + "' 2>&1", said))
            run("umount -l '" + point_ + "' 2>&1", said);
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool mounted() const { return mounted_; }
    // The scratch folder that holds both.
    const std::string& folder() const { return scratch_.path(); }
    const std::string& source() const { return source_; }
    const std::string& point() const { return point_; }

private:
    static bool run(const std::string& command, std::string& said) {
        FILE* output = popen(command.c_str(), "r");
        if (!output)
            return false;
        char buffer[256];
        while (fgets(buffer, sizeof buffer, output))
            said += buffer;
        return pclose(output) == 0;
    }

    testsupport::ScratchDirectory scratch_;
    std::string source_;
    std::string point_;
    bool mounted_ = false;
};

} // namespace homes
