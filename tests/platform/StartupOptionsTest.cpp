/*
 * Tests parsing of the command line and environment into startup options, and what applying them
 * does to the process. Each test calls parseStartupOptions with a list of arguments and a lookup
 * over a map standing in for the environment, then checks the options, the error and the warnings.
 * Applying options changes the screen size that GetSystemMetrics reports and whether aygshell.dll
 * is absent, and that state outlives a test. So TearDown applies the default options, and the
 * application tests parse first and apply second.
 */
#include "StartupOptions.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DeviceProfile.h"
#include "platform/system.h"
#include "process/BuiltinModules.h"

namespace {

using Arguments = std::vector<std::string>;

// Stands in for the process environment; it is emptied in SetUp, so no variable carries from one
// test to the next.
std::map<std::string, std::string> environment;

// Like getenv, returns null for an unset name; the pointer stays valid only until the map changes.
const char* fakeGetenv(const char* name) {
    auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
}

class StartupOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { environment.clear(); }
    // Applying empty options puts back the default device and the shell module after any test that
    // applied its own.
    void TearDown() override { platform::applyStartupOptions(platform::StartupOptions{}); }

    // Error and warnings are cleared first, so each check sees only the messages of this parse.
    bool parse(const Arguments& arguments) {
        error.clear();
        warnings.clear();
        return platform::parseStartupOptions(arguments, fakeGetenv, &options, &error, &warnings);
    }

    platform::StartupOptions options;
    std::string error;
    std::vector<std::string> warnings;
};

TEST_F(StartupOptionsTest, DefaultsAreThePortraitDeviceUnderSdlWithTheShell) {
    ASSERT_TRUE(parse({}));
    EXPECT_EQ(options.device, "portrait");
    EXPECT_EQ(options.driver, "sdl");
    EXPECT_EQ(options.script, "");
    EXPECT_EQ(options.shell, platform::ShellChoice::Device);
    EXPECT_FALSE(options.showHelp);
}

TEST_F(StartupOptionsTest, OptionsAreRead) {
    ASSERT_TRUE(parse({"--device", "landscape", "--headless", "--script", "run.txt", "--shell", "none"}));
    EXPECT_EQ(options.device, "landscape");
    EXPECT_EQ(options.driver, "headless");
    EXPECT_EQ(options.script, "run.txt");
    EXPECT_EQ(options.shell, platform::ShellChoice::None);
    ASSERT_TRUE(parse({"--driver", "headless", "--help"}));
    EXPECT_EQ(options.driver, "headless");
    EXPECT_TRUE(options.showHelp);
}

TEST_F(StartupOptionsTest, TheEnvironmentIsReadAndTheCommandLineWins) {
    environment = {{"NOMLET2_DEVICE", "tall"}, {"NOMLET2_DRIVER", "headless"}, {"NOMLET2_SHELL", "none"}};
    ASSERT_TRUE(parse({}));
    EXPECT_EQ(options.device, "tall");
    EXPECT_EQ(options.driver, "headless");
    EXPECT_EQ(options.shell, platform::ShellChoice::None);
    ASSERT_TRUE(parse({"--device", "240x319", "--driver", "sdl", "--shell", "default"}));
    EXPECT_EQ(options.device, "240x319");
    EXPECT_EQ(options.driver, "sdl");
    EXPECT_EQ(options.shell, platform::ShellChoice::Default);
}

// A bad environment value does not fail the parse: each bad variable becomes one warning, two
// here, and the default stays in its place.
TEST_F(StartupOptionsTest, ABadEnvironmentValueIsReportedAndIgnored) {
    environment = {{"NOMLET2_DEVICE", "huge"}, {"NOMLET2_DRIVER", "x11"}};
    ASSERT_TRUE(parse({}));
    EXPECT_EQ(options.device, "portrait");
    EXPECT_EQ(options.driver, "sdl");
    EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(StartupOptionsTest, UnknownOptionsMissingAndBadValuesAreErrors) {
    // The same bad values that the environment only warns about are errors on the command line. A
    // missing value, an empty script and "-h" (only "--help" is read) fail too.
    const Arguments bad[] = {{"--fullscreen"},
                             {"stray"},
                             {"--device"},
                             {"--device", "huge"},
                             {"--driver", "x11"},
                             {"--script"},
                             {"--script", ""},
                             {"--shell", "maybe"},
                             {"-h"}};
    for (const Arguments& arguments : bad) {
        EXPECT_FALSE(parse(arguments)) << arguments[0];
        EXPECT_FALSE(error.empty()) << arguments[0];
    }
}

TEST_F(StartupOptionsTest, ApplyingSetsTheDeviceProfileAndTheShellModule) {
    ASSERT_TRUE(parse({"--device", "landscape", "--shell", "none"}));
    platform::applyStartupOptions(options);
    EXPECT_EQ(platform::startupOptions().device, "landscape");
    // Landscape is 480 wide; after the defaults are applied, the width is back to portrait's 240.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
    EXPECT_TRUE(platform::isBuiltinModuleAbsent(u"aygshell.dll"));

    ASSERT_TRUE(parse({}));
    platform::applyStartupOptions(options);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    EXPECT_FALSE(platform::isBuiltinModuleAbsent(u"aygshell.dll"));
}

TEST_F(StartupOptionsTest, ScreensLowerThanThreeHundredTwentyRowsGoWithoutTheMenuBarShellUnlessAskedFor) {
    struct Case {
        Arguments arguments;
        const char* shellVariable; // null: unset
        bool absent;
    };
    // Traced from the cases: 240x319 is one row short of 320, so the shell goes; landscape and
    // 320x240 have 240 rows. An explicit "default" on either side keeps the shell, and the command
    // line beats NOMLET2_SHELL=none. "none" on either side drops it even at 320 rows.
    const Case cases[] = {
        {{}, nullptr, false},
        {{"--device", "tall"}, nullptr, false},
        {{"--device", "landscape"}, nullptr, true},
        {{"--device", "320x240"}, nullptr, true},
        {{"--device", "240x319"}, nullptr, true},
        {{"--device", "landscape", "--shell", "default"}, nullptr, false},
        {{"--device", "landscape"}, "default", false},
        {{"--device", "320x240", "--shell", "default"}, "none", false},
        {{"--shell", "none"}, nullptr, true},
        {{}, "none", true},
    };
    for (const Case& c : cases) {
        // SetUp runs once per test, so each case empties the environment itself.
        environment.clear();
        if (c.shellVariable)
            environment["NOMLET2_SHELL"] = c.shellVariable;
        const std::string name = ::testing::PrintToString(c.arguments) +
                                 " NOMLET2_SHELL=" + (c.shellVariable ? c.shellVariable : "(unset)");
        ASSERT_TRUE(parse(c.arguments)) << name;
        platform::applyStartupOptions(options);
        EXPECT_EQ(platform::isBuiltinModuleAbsent(u"aygshell.dll"), c.absent) << name;
    }
}

TEST_F(StartupOptionsTest, AScriptBringsTheHeadlessDriverAndRefusesAnExplicitOther) {
    // A driver from the environment gives way to the headless driver that a script needs, but
    // "--driver sdl" with "--script" on the command line is refused with an error naming
    // "--script".
    environment["NOMLET2_DRIVER"] = "sdl";
    ASSERT_TRUE(parse({"--script", "run.txt"}));
    EXPECT_EQ(options.driver, "headless");
    EXPECT_FALSE(parse({"--driver", "sdl", "--script", "run.txt"}));
    EXPECT_NE(error.find("--script"), std::string::npos) << error;
    ASSERT_TRUE(parse({"--driver", "headless", "--script", "run.txt"}));
    EXPECT_EQ(options.driver, "headless");
}

} // namespace
