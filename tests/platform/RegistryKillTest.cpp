// RegistryKill: a child process (tests/helpers/RegistrySaver.cpp) saves one consistent state after
// another and is killed with SIGKILL at random moments of its saves, a fixed number of times. Every
// settings file found afterwards must be exactly one of the states written, entire.

#include "platform/platform.h"

#include "registry/RegFileFormat.h"
#include "registry/RegistryStore.h"
#include "support/ScratchHome.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kKills = 1000;
constexpr int kValues = 12;
constexpr int kMaxDelayMicros = 2000;
constexpr const char* kSaver = NOMLET2_REGISTRY_SAVER;
constexpr const char16_t* kFullKey = u"HKEY_CURRENT_USER\\SOFTWARE\\BrakkelGames\\Nomlet2";

std::u16string valueName(int i) {
    std::string name = "value" + std::to_string(i);
    return std::u16string(name.begin(), name.end());
}

// Value i of state n, as the saver writes it.
std::vector<BYTE> valueOf(uint32_t state, int i) {
    std::vector<BYTE> bytes(4 + (state + i) % 40);
    std::memcpy(bytes.data(), &state, sizeof state);
    for (size_t k = 4; k < bytes.size(); ++k)
        bytes[k] = static_cast<BYTE>(state + k);
    return bytes;
}

// The state the text holds, or 0 with a failure when it is not one whole state.
uint32_t stateIn(const std::string& text) {
    platform::RegistryData data;
    EXPECT_EQ(platform::parseRegFile(text, data).linesLeftOut, 0u) << text;
    EXPECT_EQ(platform::formatRegFile(data), text) << "the file is not whole";
    const platform::RegistryValue* first = data.findValue(kFullKey, valueName(0));
    if (!first || first->data.size() < 4) {
        ADD_FAILURE() << "no state in " << text;
        return 0;
    }
    uint32_t state = 0;
    std::memcpy(&state, first->data.data(), sizeof state);
    for (int i = 0; i < kValues; ++i) {
        const platform::RegistryValue* value = data.findValue(kFullKey, valueName(i));
        EXPECT_TRUE(value && value->data == valueOf(state, i))
            << "value " << i << " is not of state " << state;
    }
    return state;
}

// The saver program waiting for commands on a pipe. At the end of the scope its input closes and it
// is waited for: it kills its last saver first, so nothing writes into the home after the test.
class Forker {
public:
    Forker() {
        int toForker[2], fromForker[2];
        if (pipe2(toForker, O_CLOEXEC) != 0)
            return;
        if (pipe2(fromForker, O_CLOEXEC) != 0) {
            close(toForker[0]);
            close(toForker[1]);
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toForker[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromForker[1], STDOUT_FILENO);
        char* arguments[] = {const_cast<char*>(kSaver), nullptr};
        if (posix_spawn(&pid_, kSaver, &actions, nullptr, arguments, environ) != 0)
            pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(toForker[0]);
        close(fromForker[1]);
        commands_ = toForker[1];
        answers_ = fromForker[0];
    }
    ~Forker() {
        close(commands_);
        close(answers_);
        if (pid_ != 0)
            waitpid(pid_, nullptr, 0);
    }
    Forker(const Forker&) = delete;
    Forker& operator=(const Forker&) = delete;

    bool started() const { return pid_ != 0; }
    bool send(char command) { return write(commands_, &command, 1) == 1; }
    template <typename T> bool receive(T& answer) {
        return read(answers_, &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
    }

private:
    pid_t pid_ = 0;
    int commands_ = -1;
    int answers_ = -1;
};

TEST(RegistryKill, AKillAtAnyMomentOfASaveLeavesOneWholeStateWritten) {
    testsupport::ScratchHome home;
    ASSERT_FALSE(home.path().empty());
    const std::string file = home.path() + "/registry.reg";
    Forker forker;
    ASSERT_TRUE(forker.started());

    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicros);
    std::set<uint32_t> statesFound;
    uint32_t lastState = 0;
    int kills = 0;
    for (int round = 0; round < kKills && !HasFailure(); ++round) {
        int32_t saver = 0;
        char killed = 0;
        ASSERT_TRUE(forker.send('f'));
        ASSERT_TRUE(forker.receive(saver));
        usleep(static_cast<useconds_t>(delay(random)));
        kill(saver, SIGKILL);
        ASSERT_TRUE(forker.send('w'));
        ASSERT_TRUE(forker.receive(killed));
        kills += killed;

        std::ifstream in(file, std::ios::binary);
        if (!in) {
            EXPECT_EQ(lastState, 0u) << "the file went missing after state " << lastState;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        uint32_t state = stateIn(text.str());
        // A state only ever follows the one before it.
        EXPECT_GE(state, lastState);
        lastState = state;
        statesFound.insert(state);
    }
    std::cout << "RegistryKill: " << kills << " kills, " << statesFound.size()
              << " different states found, the last " << lastState << ", every one whole\n";
    EXPECT_GE(kills, kKills * 9 / 10);
    EXPECT_GT(statesFound.size(), 10u);
}

} // namespace
