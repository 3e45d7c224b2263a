/*
 * Checks which addresses may be handed to the system's browser opener, and how that opener is run.
 * The first fixture swaps in an opener that records addresses, so the filter is tested without
 * starting anything. The second uses the built-in opener but points PATH at a temporary folder,
 * where a script stands in for xdg-open and writes down its arguments. Both put the process-wide
 * opener or PATH back afterwards.
 */
#include "engine/net/Links.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

using engine::Links;

namespace {

// opens is the expected return value, and also says whether the opener may be called at all.
struct LinkCase {
    const char* url;
    bool opens;
};

class LinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is gone.
        Links::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { Links::SetOpener(nullptr); }

    std::vector<std::string> opened;
};

TEST_F(LinksTest, OpensOnlyPlainWebAddresses) {
    const LinkCase cases[] = {
        {"http://example.com/", true},
        {"https://example.com/store?id=12&lang=en#top", true},
        {"HTTPS://Example.COM/", true},
        {"hTtP://example.com", true},
        {"https://example.com/$(touch%20x);rm", true},  // passed as one argument, never to a shell
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"", false},
        {"example.com", false},
        {"http:example.com", false},
        {"http://", false},
        {"http:///etc/passwd", false},
        {" https://example.com/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"https://example.com/\tx", false},
        {"https://example.com/\x7f", false},
        {"-https://example.com/", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        size_t mark = engine::Log::lines().size();
        EXPECT_EQ(Links::Open(c.url), c.opens) << c.url;
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1u) << c.url;
            // The address arrives exactly as given, capitals included.
            EXPECT_EQ(opened[0], c.url);
        } else {
            EXPECT_TRUE(opened.empty()) << c.url;
            EXPECT_TRUE(engine::Log::contains("refused to open", mark)) << c.url;
        }
    }
}

TEST_F(LinksTest, RefusalLogNamesTheAddressOnOneLine) {
    size_t mark = engine::Log::lines().size();
    EXPECT_FALSE(Links::Open("file:///x\nfake: line"));
    ASSERT_GT(engine::Log::lines().size(), mark);
    const auto& line = engine::Log::lines().back();
    EXPECT_EQ(line.level, engine::LogLevel::Warning);
    // The line break is written as the four characters \x0a, so an address cannot start a log line
    // of its own.
    EXPECT_NE(line.text.find("file:///x\\x0afake: line"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find('\n'), std::string::npos);
}

TEST_F(LinksTest, OpenerFailureIsReported) {
    // The address passes the filter, so the false can only come from the opener.
    Links::SetOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Links::Open("https://example.com/"));
}

// The desktop opener, with xdg-open replaced on PATH by a script that records its arguments.
class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/citygame-links-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* path = std::getenv("PATH");
        // Copied into a string because a later setenv may invalidate what getenv returned.
        savedPath = path ? path : "";
        Links::SetOpener(nullptr);
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }

    void installFakeOpener() {
        auto script = dir / "xdg-open";
        // The script writes the argument count and then the first argument to args.tmp, and
        // renames it last. A test that sees "args" therefore sees it complete.
        std::ofstream(script) << "#!/bin/sh\n"
                                 "echo \"$#\" > \"" << (dir / "args.tmp").string() << "\"\n"
                                 "printf '%s' \"$1\" >> \"" << (dir / "args.tmp").string() << "\"\n"
                                 "echo noise\necho noise >&2\n"
                                 "mv \"" << (dir / "args.tmp").string() << "\" \"" << (dir / "args").string() << "\"\n";
        chmod(script.c_str(), 0755);
        // The folder comes first so that its xdg-open is found; the system folders stay because
        // the script needs mv.
        setenv("PATH", (dir.string() + ":/usr/bin:/bin").c_str(), 1);
    }

    std::filesystem::path dir;
    std::string savedPath;
};

TEST_F(DesktopOpenerTest, PassesTheAddressAsOneArgument) {
    installFakeOpener();
    // Were a shell to see it, this would create the file "pwned".
    const std::string url = "https://example.com/?a=1&b=$(touch${IFS}" + (dir / "pwned").string() + ");c='q'|d";
    ASSERT_TRUE(Links::Open(url));

    auto args = dir / "args";
    // Open may return before the script has finished, so this waits for its file, up to about 5 s.
    for (int i = 0; i < 1000 && !std::filesystem::exists(args); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(std::filesystem::exists(args));
    std::stringstream text;
    text << std::ifstream(args).rdbuf();
    EXPECT_EQ(text.str(), "1\n" + url);
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(DesktopOpenerTest, MissingOpenerFailsWithAWarning) {
    setenv("PATH", dir.string().c_str(), 1);  // an empty folder: no xdg-open anywhere
    size_t mark = engine::Log::lines().size();
    // The address is a good one, so the failure must come from starting the program, and the
    // warning has to name it.
    EXPECT_FALSE(Links::Open("https://example.com/"));
    EXPECT_TRUE(engine::Log::contains("xdg-open", mark));
}

} // namespace
