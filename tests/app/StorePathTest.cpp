// Where the player's progress is kept when no --store is given.
#include "app/Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets or unsets a variable for the scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StorePath, FollowsTheXdgDataHomeRulesAndIgnoresARelativeValue) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data/games", "/data/games/curator/settings.sqlite"},
        {std::nullopt, "/home/ann/.local/share/curator/settings.sqlite"},
        {"", "/home/ann/.local/share/curator/settings.sqlite"},
        // Relative values are invalid under the base directory rules: they would put the save
        // wherever the game happened to be started from.
        {"data", "/home/ann/.local/share/curator/settings.sqlite"},
        {"./share", "/home/ann/.local/share/curator/settings.sqlite"},
    };
    ScopedEnv home("HOME", "/home/ann");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(app::DefaultStorePath(), c.expected);
    }
}

} // namespace
