// A small program for the kill test. It starts copies of itself cheaply: for each byte 'f' on its
// standard input it forks a saver and, once that saved its first state, writes the saver's pid
// (4 bytes) to standard output; for each
// 'w' it reaps the saver the test has killed and answers 1 when a signal ended it. (Forking the big
// test program for every kill would cost more than the saves.)
//
// A saver saves one consistent state of the settings after another, each as one burst, until it is
// killed. Value i of state n holds n and a length that changes with n, so the file grows and shrinks.

#include "platform/platform.h"
#include "registry/RegistryStore.h"

#include <csignal>
#include <cstring>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Tells through ready once the first state is saved, so kills fall among saves rather than start-ups.
[[noreturn]] void saveForEver(int ready) {
    constexpr int kValues = 12;
    constexpr size_t kLengths = 40;
    // A kill, unlike a power cut, loses nothing the kernel has: skipping the syncs makes many more
    // saves to kill in the same time.
    platform::registryFileCalls().fsync = [](int) { return 0; };
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\BrakkelGames\\Nomlet2", 0, nullptr, 0, KEY_WRITE,
                        nullptr, &key, nullptr) != 0)
        _exit(1);
    // Go on from the state found, so the states found in the file only ever grow.
    uint32_t state = 0;
    BYTE found[4 + kLengths] = {};
    DWORD size = sizeof found;
    if (RegQueryValueExW(key, u"value0", nullptr, nullptr, found, &size) == ERROR_SUCCESS && size >= 4)
        std::memcpy(&state, found, sizeof state);
    for (;;) {
        ++state;
        for (int i = 0; i < kValues; ++i) {
            std::vector<BYTE> bytes(4 + (state + i) % kLengths);
            std::memcpy(bytes.data(), &state, sizeof state);
            for (size_t k = 4; k < bytes.size(); ++k)
                bytes[k] = static_cast<BYTE>(state + k);
            std::string name = "value" + std::to_string(i);
            RegSetValueExW(key, std::u16string(name.begin(), name.end()).c_str(), 0, REG_BINARY, bytes.data(),
                           static_cast<DWORD>(bytes.size()));
        }
        platform::saveRegistryChanges();
        if (ready >= 0) {
            char done = 1;
            if (write(ready, &done, 1) != 1)
                _exit(1);
            close(ready);
            ready = -1;
        }
    }
}

} // namespace

int main() {
    pid_t saver = 0;
    bool reaped = true;
    char command = 0;
    while (read(STDIN_FILENO, &command, 1) == 1) {
        if (command == 'f') {
            int ready[2];
            if (pipe(ready) != 0)
                return 1;
            const pid_t forker = getpid();
            saver = fork();
            if (saver == 0) {
                // Never outlives the forker, however that ends.
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                if (getppid() != forker)
                    _exit(1);
                close(ready[0]);
                saveForEver(ready[1]);
            }
            reaped = saver < 0;
            close(ready[1]);
            char done = 0;
            if (read(ready[0], &done, 1) != 1)
                return 1;
            close(ready[0]);
            int32_t pid = saver;
            if (write(STDOUT_FILENO, &pid, sizeof pid) != sizeof pid)
                return 1;
        } else if (command == 'w') {
            int status = 0;
            waitpid(saver, &status, 0);
            reaped = true;
            char killed = WIFSIGNALED(status) ? 1 : 0;
            if (write(STDOUT_FILENO, &killed, 1) != 1)
                return 1;
        }
    }
    // A test that stopped half-way leaves no saver writing into its (soon removed) home.
    if (!reaped) {
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);
    }
    return 0;
}
