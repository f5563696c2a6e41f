#include "ConfigDir.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using ScopedEnv = testsupport::ScopedVariable;

TEST(ConfigDir, OwnFolderThenXdgThenHomeDecideWhereSettingsLive) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/own", "/xdg", "/home/u", "/tmp/own"},
        {nullptr, "/xdg", "/home/u", "/xdg/nomlet2"},
        {"", "/xdg", "/home/u", "/xdg/nomlet2"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/nomlet2"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.config/nomlet2"},
        // Each path is spelt one way: no doubled slash, none at the end, and "/" kept.
        {"/tmp//own/", "/xdg", "/home/u", "/tmp/own"},
        {"relative//own//", "/xdg", "/home/u", "relative/own"},
        {"/", "/xdg", "/home/u", "/"},
        {"//", "/xdg", "/home/u", "/"},
        {nullptr, "/xdg//", "/home/u", "/xdg/nomlet2"},
        {nullptr, nullptr, "/", "/.config/nomlet2"},
    };
    for (const Case& c : cases) {
        ScopedEnv own("NOMLET2_HOME", c.own);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::configDir(), c.expected) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

// Whose settings they are is read from the folder the settings path is built from: the own folder, an
// absolute XDG_CONFIG_HOME, else the home.
TEST(ConfigDir, TheSettingsOwnersFolderIsTheOneTheSettingsPathIsBuiltFrom) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/own", "/xdg", "/home/u", "/tmp/own"},
        {"relative/own", "/xdg", "/home/u", "relative/own"},
        {nullptr, "/xdg", "/home/u", "/xdg"},
        {"", "/xdg", "/home/u", "/xdg"},
        {nullptr, "relative/xdg", "/home/u", "/home/u"},
        {nullptr, nullptr, "/home/u", "/home/u"},
    };
    for (const Case& c : cases) {
        ScopedEnv own("NOMLET2_HOME", c.own);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::settingsOwnersFolder(), c.expected)
            << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

} // namespace
