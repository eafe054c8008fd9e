/*
 * Checks how the default data folder is chosen: an absolute XDG_DATA_HOME first, then HOME, then
 * the password database. A scoped helper changes the process-wide environment and puts it back, so
 * tests do not affect each other.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Paths.h"

namespace {

/// Sets or unsets an environment variable for the scope of the test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because setenv may invalidate what getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was unset before, which differs from being set to
        // an empty text.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PathsTest, UsesXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
    EXPECT_EQ(engine::Paths::DefaultDataDir(), "/data/home/confetto");
}

TEST(PathsTest, FallsBackToLocalShare) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(engine::Paths::DefaultDataDir(), "/home/player/.local/share/confetto");
}

TEST(PathsTest, IgnoresRelativeXdgDataHome) {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(engine::Paths::DefaultDataDir(), "/home/player/.local/share/confetto");
}

TEST(PathsTest, WithoutHomeUsesThePasswordDatabase) {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    const std::string dir = engine::Paths::DefaultDataDir();
    // The home folder depends on the user running the test, so just the tail is compared.
    EXPECT_NE(dir.find("/.local/share/confetto"), std::string::npos);
}

}  // namespace
