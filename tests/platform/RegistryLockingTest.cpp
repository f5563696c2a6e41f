// Saves beside another copy: the folder's lock, and two processes writing at once.
#include "RegistryTestSupport.h"

#include "platform/drivers/HeadlessSession.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace registrytest;

// Counts the lock waits of the saves in its scope and makes each one short. The loop tries a failed
// save again after every message, the most it could ever try.
class CountedLockWaits {
public:
    // calls_ is built before this body runs, so it holds the calls as they were before these
    // changes and puts all three back when this object goes out of scope.
    CountedLockWaits() {
        original() = calls_->waitForLock;
        waits() = 0;
        // The lambda captures nothing so that it converts to the plain function pointer the calls
        // hold; for the same reason the count and the saved call live in function-local statics,
        // not in members.
        calls_->waitForLock = [](int fd, std::chrono::milliseconds wait) {
            ++waits();
            return original()(fd, wait);
        };
        calls_->lockWait = std::chrono::milliseconds(100);
        calls_->retryAfter = std::chrono::milliseconds(0);
    }

    static int& waits() {
        static int count = 0;
        return count;
    }

private:
    using Wait = bool (*)(int, std::chrono::milliseconds);
    static Wait& original() {
        static Wait wait = nullptr;
        return wait;
    }

    ChangedFileCalls calls_;
};

// Stores the frame number at every frame, as a game might that kept its state each tick.
LRESULT CALLBACK storingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_TIMER)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Static, so it grows by one at each timer message and every value written differs from the
    // one before.
    static DWORD frame = 0;
    ++frame;
    HKEY key = nullptr;
    // This only changes the store; the procedure never saves, so the value reaches the file only
    // through a later save.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, u"frame", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&frame), sizeof frame);
        RegCloseKey(key);
    }
    return 0;
}

TEST_F(Registry, ALockKeptByAnotherCopyNeverMakesTheLoopWaitAndTheExitSaysTheChangesAreNotSaved) {
    write(u"Data", pattern(24));
    // Made after the first write, and waits() is reset to zero here, so that write's save is not
    // counted.
    CountedLockWaits counted;
    // Another open of the folder: a lock of its own, as another program's would be.
    int holder = ::open(home_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    // flock locks belong to the open file description, so this lock conflicts with the store's own
    // open of the folder even inside one process.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    platform::HeadlessSession session;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = storingProc;
    windowClass.lpszClassName = u"StoringWindow";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, u"StoringWindow", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetTimer(window, 1, platform::HeadlessDriver::kFrameMs, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(session.frames(1000));
    // No waits over a thousand frames means the loop's saves never blocked on the held lock; the
    // next line checks that none of them reached the file either.
    EXPECT_EQ(counted.waits(), 0) << "the loop waited for the lock";
    EXPECT_EQ(readText(file()).find("\"frame\""), std::string::npos);

    // This call stands for the save at exit: it is allowed one wait, cut to 100 ms by the
    // constructor above, and fails because the lock is still held.
    EXPECT_NE(platform::RegistryStore::instance().save(), ERROR_SUCCESS) << "the exit's save waits";
    EXPECT_EQ(counted.waits(), 1);
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 2) << error;
    // rfind from size - 2 steps over the final newline to the one ending the line before; for
    // a\nbc\n it finds index 1, so the last line, bc\n, starts at index 2.
    const std::string exitLine = error.substr(error.rfind('\n', error.size() - 2) + 1);
    EXPECT_NE(exitLine.find("locked; the settings changed in this run are not saved"), std::string::npos)
        << error;
    EXPECT_EQ(exitLine.find("later"), std::string::npos) << "nothing comes after the exit: " << error;

    ::close(holder);
    EXPECT_TRUE(session.frames(1));
    EXPECT_NE(readText(file()).find("\"frame\""), std::string::npos) << "saved once the lock is free";
    EXPECT_EQ(counted.waits(), 1);
    DestroyWindow(window);
}

// Runs body in a child process and answers its exit status (0 when body answered true).
template <typename F> pid_t runChild(F body) {
    pid_t pid = fork();
    // Only the child runs this branch and never leaves it; it rereads the file first so it works
    // from what is saved, not from the parent's store copied by fork.
    if (pid == 0) {
        platform::registryReload();
        bool ok = body();
        platform::RegistryStore::instance().save();
        // _exit runs no atexit handlers or static destructors copied from the parent, so the
        // child's only save is the one just above.
        _exit(ok ? 0 : 1);
    }
    return pid;
}

int waitFor(pid_t pid) {
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Registry, ASaveKeepsWhatAnotherCopyWroteSinceTheLoad) {
    write(u"mine", {1});
    EXPECT_EQ(read(u"mine"), (std::vector<BYTE>{1}));
    pid_t other = runChild([] {
        HKEY key = nullptr;
        BYTE two = 2;
        return RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_WRITE, nullptr, &key, nullptr) ==
                   0 &&
               RegSetValueExW(key, u"theirs", 0, REG_BINARY, &two, 1) == 0 && RegCloseKey(key) == 0;
    });
    ASSERT_EQ(waitFor(other), 0);

    // The parent has not reloaded since the child wrote, so this save itself must carry the
    // child's value into the file and the store.
    write(u"mine", {3});
    EXPECT_EQ(read(u"theirs"), (std::vector<BYTE>{2}));
    platform::registryReload();
    EXPECT_EQ(read(u"theirs"), (std::vector<BYTE>{2}));
    EXPECT_EQ(read(u"mine"), (std::vector<BYTE>{3}));
}

TEST_F(Registry, TwoProcessesWritingAtOnceBothKeepTheirValues) {
    constexpr int kWrites = 40;
    auto writer = [](char tag) {
        return [tag] {
            for (int i = 0; i < kWrites; ++i) {
                HKEY key = nullptr;
                std::u16string name = ascii(std::string(1, tag) + std::to_string(i));
                BYTE value = static_cast<BYTE>(i);
                if (RegCreateKeyExW(HKEY_CURRENT_USER, kGameKey, 0, u"", 0, KEY_WRITE, nullptr, &key,
                                    nullptr) != 0 ||
                    RegSetValueExW(key, name.c_str(), 0, REG_BINARY, &value, 1) != 0 || RegCloseKey(key) != 0)
                    return false;
                // Saving after every value makes the two children's saves overlap many times, each
                // reading and replacing the same file.
                platform::saveRegistryChanges();
            }
            return true;
        };
    };
    pid_t first = runChild(writer('a'));
    pid_t second = runChild(writer('b'));
    ASSERT_EQ(waitFor(first), 0);
    ASSERT_EQ(waitFor(second), 0);

    // Each child wrote only names with its own tag, so all eighty values, a0 to a39 and b0 to b39,
    // must be in the file.
    platform::registryReload();
    for (char tag : {'a', 'b'})
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(read(ascii(std::string(1, tag) + std::to_string(i)).c_str()),
                      (std::vector<BYTE>{static_cast<BYTE>(i)}))
                << tag << i;
}

} // namespace
