// What the console refuses rather than run as something else: counts, times, names of keys, buttons and axes,
// and the program's options that cannot work together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Console.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// Bindings are static state of Input, so each test starts from exactly one axis, Vertical on W,
// and one button, Jump on Space. The refusals of misspelt names depend on nothing else having been
// bound before.
struct ConsoleTest : ::testing::Test {
    void SetUp() override {
        World::reset();
        Input::ClearBindings();
        Input::BindKeyToAxis("W", "Vertical", 1);
        Input::BindKeyToButton("Space", "Jump");
    }
    void TearDown() override {
        Input::ClearBindings();
        Input::Reset();
        World::reset();
    }
};

TEST_F(ConsoleTest, RefusesWhatItCannotDoAndRunsWhatItCan) {
    struct Case {
        const char* line;
        const char* refusal;   // part of the error, or null when the line runs
    };
    // The lines run in order on one world, so frames passed by earlier cases still count in later
    // ones. The lines that must succeed allow for that: frameCount >= 0 holds at once, and ~=1000
    // is wide enough for the few frames already run.
    const Case cases[] = {
        {"frames 3", nullptr},
        {"frames 0", nullptr},
        {"frames abc", "not a frame count"},
        {"frames -5", "not a frame count"},
        {"frames 2.5", "not a frame count"},
        {"frames 99999999999999999999999", "not a frame count"},
        {"wait 0.05", nullptr},
        {"wait soon", "not a time"},
        {"wait -1", "not a time"},
        {"wait inf", "not a time"},
        {"wait nan", "not a time"},
        {"until Time.frameCount >= 0 1", nullptr},
        {"until Time.frameCount >= 0 abc", "not a timeout"},
        {"until Time.frameCount >= 0 -2", "not a timeout"},
        {"until Time.frameCount >= 0 nan", "not a timeout"},
        {"until Time.frameCount => 0", "unknown operator"},
        {"expect Time.frameCount ~=1000 0", nullptr},
        {"expect Time.frameCount ~=wide 0", "not a tolerance"},
        {"expect Time.frameCount == 0 extra", "unexpected"},
        {"expect App.quitting == false", nullptr},
        {"expect App.quitting == true", "expected == true"},
        {"expect App.leaving == false", "App has one field"},
        {"key W tap", nullptr},
        {"key Mouse1 down", nullptr},
        {"key Wq tap", "no key named 'Wq'"},
        {"button Jump tap", nullptr},
        {"button Jmp tap", "no button named 'Jmp'"},
        {"axis Vertical 1", nullptr},
        {"axis Vertcal 1", "no axis named 'Vertcal'"},
        {"axis Vertical up", "not an axis value"},
        {"axis Vertical nan", "not an axis value"},
    };
    // A null refusal means the line has to run. Otherwise the error must also hold the expected
    // text, so a line refused for the wrong reason fails the test too.
    for (const Case& c : cases) {
        std::string error;
        bool ran = Console::get().execute(c.line, error);
        if (c.refusal) {
            EXPECT_FALSE(ran) << c.line;
            EXPECT_NE(error.find(c.refusal), std::string::npos) << c.line << ": " << error;
        } else {
            EXPECT_TRUE(ran) << c.line << ": " << error;
        }
    }
    // Feeds 0 under the console's name, so that the 1 from the "axis Vertical 1" case does not
    // stay on the axis.
    Input::SetAxis("Vertical", 0, "console");
}

// Only tells whether the line ran; the error text is dropped.
bool runs(const std::string& line) {
    std::string error;
    return Console::get().execute(line, error);
}

// The same three lines are refused first and accepted later, which shows that the Input calls
// between them made the names known.
TEST_F(ConsoleTest, AButtonOrAxisTheGameReadsOrADeviceFeedsIsKnownWithoutABinding) {
    EXPECT_FALSE(runs("button Aim tap"));
    EXPECT_FALSE(runs("axis \"TouchPad X\" 0.5"));
    EXPECT_FALSE(runs("axis Steer 0.5"));
    // The results do not matter here, only that the calls were made: asking for a button or an
    // axis declares its name, and so does a device feeding an axis, even with the value 0.
    Input::GetButtonDown("Aim");
    Input::SetAxis("TouchPad X", 0, "pad");
    Input::GetAxis("Steer");
    EXPECT_TRUE(runs("button Aim tap"));
    EXPECT_TRUE(runs("axis \"TouchPad X\" 0.5"));
    EXPECT_TRUE(runs("axis Steer 0.5"));
    // What the console itself fed is not a declaration.
    EXPECT_FALSE(runs("axis Vertcal 1"));
    Input::SetAxis("Vertcal", 1, "console");
    EXPECT_FALSE(runs("axis Vertcal 1"));
}

TEST_F(ConsoleTest, AScriptStopsAtTheFirstRefusedLineNamingFileAndLine) {
    auto path = std::filesystem::temp_directory_path() / "citygame-console-test.txt";
    std::ofstream(path) << "# a typo on line 3\nframes 1\nframes l0\nframes 1\n";
    long long before = Time::frameCount;
    testing::internal::CaptureStderr();
    int status = Console::get().run_script(path.string());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find(path.string() + ":3:"), std::string::npos) << err;
    // Only the "frames 1" before the bad line ran. Had the script gone on to its last line, the
    // count would be two higher.
    EXPECT_EQ(Time::frameCount, before + 1);
    std::filesystem::remove(path);
}

// Options that contradict each other end with status 2, a script that cannot be opened with status
// 1. The path "/" exists but is a directory, so finding the path is not enough to accept it as a
// script.
TEST_F(ConsoleTest, OptionsThatCannotWorkFailBeforeAnyWindowOpens) {
    struct Case {
        std::vector<const char*> args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {{"citygame", "--headless", "--screenshot", "shot.png"}, 2, "--screenshot needs a window"},
        {{"citygame", "--script", "/nonexistent/script.txt"}, 1, "cannot open script /nonexistent/script.txt"},
        {{"citygame", "--headless", "--script", "/"}, 1, "cannot open script /"},
    };
    App& app = App::get();
    bool window = false;
    auto keep = app.makePresenter;
    // App is a single shared object and this lambda refers to a local variable, so the old maker
    // must be put back before the test returns. The checks in the loop are EXPECTs, which carry on
    // after a failure and so still reach that line.
    app.makePresenter = [&](const AppOptions&) -> std::unique_ptr<Presenter> {
        window = true;
        return nullptr;
    };
    for (const Case& c : cases) {
        window = false;
        testing::internal::CaptureStderr();
        int status = app.run(int(c.args.size()), const_cast<char**>(c.args.data()));
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.args.back();
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_FALSE(window) << c.args.back();
    }
    app.makePresenter = keep;
}

} // namespace
