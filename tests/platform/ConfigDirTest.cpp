#include "ConfigDir.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using ScopedEnv = testsupport::ScopedVariable;

// The settings' owner is read from the folder the settings path is built from.
TEST(ConfigDir, OwnFolderThenXdgThenHomeDecideWhereSettingsLiveAndWhoseTheyAre) {
    struct Case {
        const char* own;
        const char* xdg;
        const char* home;
        std::string expected;
        std::string owners; // the folder whose owner the settings are
    };
    const Case cases[] = {
        {"/tmp/own", "/xdg", "/home/u", "/tmp/own", "/tmp/own"},
        {nullptr, "/xdg", "/home/u", "/xdg/nomlet2", "/xdg"},
        {"", "/xdg", "/home/u", "/xdg/nomlet2", "/xdg"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/nomlet2", "/home/u"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.config/nomlet2", "/home/u"},
        // Each path is spelt one way: no doubled slash, none at the end, and "/" kept.
        {"/tmp//own/", "/xdg", "/home/u", "/tmp/own", "/tmp//own/"},
        {"relative//own//", "/xdg", "/home/u", "relative/own", "relative//own//"},
        {"/", "/xdg", "/home/u", "/", "/"},
        {"//", "/xdg", "/home/u", "/", "//"},
        {nullptr, "/xdg//", "/home/u", "/xdg/nomlet2", "/xdg//"},
        {nullptr, nullptr, "/", "/.config/nomlet2", "/"},
    };
    for (const Case& c : cases) {
        ScopedEnv own("NOMLET2_HOME", c.own);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::configDir(), c.expected) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
        EXPECT_EQ(platform::settingsOwnersFolder(), c.owners)
            << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

} // namespace
