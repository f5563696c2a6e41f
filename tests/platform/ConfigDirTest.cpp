/*
 * Checks, row by row, where platform::configDir puts the settings. NOMLET2_HOME is used as given
 * when it is set and not empty. Otherwise XDG_CONFIG_HOME is used with nomlet2 added, when it is
 * absolute. Otherwise HOME is used with .config/nomlet2 added, and settingsPathFromHome says
 * whether that last case was taken. Every result is spelt one way, whatever slashes the variable
 * had.
 */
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
        bool fromHome; // the path is built from HOME
    };
    // A relative NOMLET2_HOME is kept, but a relative XDG_CONFIG_HOME is passed over for HOME.
    const Case cases[] = {
        {"/tmp/own", "/xdg", "/home/u", "/tmp/own", false},
        {nullptr, "/xdg", "/home/u", "/xdg/nomlet2", false},
        {"", "/xdg", "/home/u", "/xdg/nomlet2", false},
        {nullptr, nullptr, "/home/u", "/home/u/.config/nomlet2", true},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.config/nomlet2", true},
        // Each path is spelt one way: no doubled slash, none at the end, and "/" kept.
        {"/tmp//own/", "/xdg", "/home/u", "/tmp/own", false},
        {"relative//own//", "/xdg", "/home/u", "relative/own", false},
        {"/", "/xdg", "/home/u", "/", false},
        {"//", "/xdg", "/home/u", "/", false},
        {nullptr, "/xdg//", "/home/u", "/xdg/nomlet2", false},
        {nullptr, nullptr, "/", "/.config/nomlet2", true},
    };
    for (const Case& c : cases) {
        ScopedEnv own("NOMLET2_HOME", c.own);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // A dash in the message stands for a null row value.
        EXPECT_EQ(platform::configDir(), c.expected) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
        EXPECT_EQ(platform::settingsPathFromHome(), c.fromHome)
            << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

} // namespace
