/*
 * Checks where the data dir ends up: worked out from XDG_DATA_HOME or HOME when no folder is set,
 * or taken from the path given to DataDir::set(). The environment cases point both variables into
 * the fixture's temporary root, so the folders get() creates land there. ScopedEnv puts the
 * variables back after each case, and the fixture's TearDown clears the chosen folder.
 */
#include "engine/storage/DataDir.h"

#include "tests/engine/storage/TempDataDir.h"

#include <optional>

namespace {

using engine::DataDir;

// Sets or unsets an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because the pointer from getenv may not stay
        // valid once setenv or unsetenv runs.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        // An empty old_ means the variable was not set before, so it is unset again, not left as
        // an empty string.
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

using DataDirTest = TempDataDir;

TEST_F(DataDirTest, DefaultFollowsTheEnvironment) {
    const auto home = (root / "home").string();
    // The case table keeps a pointer into this string, so it must live until the loop ends.
    const auto xdg = (root / "xdg").string();
    struct Case {
        const char* xdg_data_home; // null: unset
        std::filesystem::path expected;
    } cases[] = {
        {xdg.c_str(), root / "xdg" / "citygame"},
        {nullptr, root / "home" / ".local" / "share" / "citygame"},
        {"", root / "home" / ".local" / "share" / "citygame"},
        {"relative/dir", root / "home" / ".local" / "share" / "citygame"}, // relative values are ignored
    };
    ScopedEnv home_env("HOME", home.c_str());
    for (const auto& c : cases) {
        ScopedEnv xdg_env("XDG_DATA_HOME", c.xdg_data_home);
        // Clears the folder the fixture chose, so get() falls back to this case's environment.
        DataDir::set({});
        EXPECT_EQ(DataDir::get(), c.expected) << (c.xdg_data_home ? c.xdg_data_home : "(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << "created on first use";
    }
}

TEST_F(DataDirTest, SetOverridesTheDefaultAndIsMadeAbsolute) {
    auto chosen = root / "chosen" / "deeper";
    DataDir::set(chosen);
    EXPECT_EQ(DataDir::get(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));

    auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(root);
    DataDir::set("rel");
    // Switched back before get(), so the expected root / "rel" shows that the path was made
    // absolute in set().
    std::filesystem::current_path(cwd);
    EXPECT_EQ(DataDir::get(), root / "rel");
}

TEST_F(DataDirTest, AFolderThatCannotBeCreatedIsLogged) {
    // A plain file stands where a parent folder is needed, so the data dir cannot be made; get()
    // still returns the path asked for.
    write_bytes(file("blocker"), "x");
    DataDir::set(root / "blocker" / "data");
    EXPECT_EQ(DataDir::get(), root / "blocker" / "data");
    EXPECT_TRUE(logged("DataDir: cannot create"));
}

} // namespace
