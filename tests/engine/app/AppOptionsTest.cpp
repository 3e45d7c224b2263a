/*
 * Checks that App's command-line parser turns --print-fps on only when it is given.
 */
#include "engine/app/App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Takes the words by value because argv points straight into their characters, so they must live
// until parse returns. The program name goes first, as in main.
bool parse(std::vector<std::string> words, AppOptions& o) {
    std::vector<char*> argv;
    static std::string program = "citygame";
    argv.push_back(program.data());
    for (std::string& w : words) argv.push_back(w.data());
    std::string error;
    return App::get().parse(int(argv.size()), argv.data(), o, error);
}

TEST(AppOptions, PrintFpsIsOffUnlessAsked) {
    AppOptions plain, asked;
    ASSERT_TRUE(parse({"--scene", "3"}, plain));
    ASSERT_TRUE(parse({"--print-fps", "--scene", "3"}, asked));
    EXPECT_FALSE(plain.printFps);
    EXPECT_TRUE(asked.printFps);
    EXPECT_EQ(asked.scene, "3");
    EXPECT_NE(App::get().usage().find("--print-fps"), std::string::npos);
}

} // namespace
} // namespace engine
