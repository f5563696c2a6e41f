#include "ConfigDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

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
    };
    for (const Case& c : cases) {
        ScopedEnv own("NOMLET2_HOME", c.own);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::configDir(), c.expected) << (c.own ? c.own : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

} // namespace
