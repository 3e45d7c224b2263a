// The version check against a server on 127.0.0.1: equal text hides the update screen, any other text shows
// it, and a failed probe or a failed fetch shows nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "game/frame/UpdateCheck.h"
#include "tests/engine/net/LocalServer.h"

using namespace engine;

namespace {

struct UpdateCheckTest : ::testing::Test {
    void SetUp() override { World::reset(); }
    void TearDown() override {
        World::reset();
        Http::Shutdown();   // before the server stops, so no kept-alive connection holds it up
    }

    // Runs the check in a bare scene until it has finished (bounded: frames, not the clock).
    UpdateCheck* run(const std::string& url, const std::string& current) {
        GameObject* screen = GameObject::Create("UpdateScreen");
        screen->SetActive(false);
        auto* check = GameObject::Create("UpdateCheck")->AddComponent<UpdateCheck>();
        check->CurrentVer = current;
        check->URL = url;
        check->UpdateScreen = screen;
        mark = Log::lines().size();
        for (int i = 0; i < 2000 && !Log::contains("Cver", mark) && !Log::contains("no internet", mark); ++i) {
            Http::Poll();
            World::get().frame(1.f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return check;
    }
    size_t mark = 0;
    LocalServer local;
};

TEST_F(UpdateCheckTest, TheScreenShowsExactlyWhenTheTextsDiffer) {
    local.server.Get("/version", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("1.4", "text/plain");
    });
    local.start();
    struct Case { const char* current; bool shown; };
    for (Case c : {Case{"1.4", false}, Case{"1.5", true}, Case{"1.4\n", true}, Case{" 1.4", true}}) {
        World::reset();
        UpdateCheck* check = run(local.url("/version"), c.current);
        EXPECT_EQ(check->LatesttVer, "1.4");
        EXPECT_EQ(check->UpdateScreen->activeSelf(), c.shown) << "'" << c.current << "'";
        EXPECT_TRUE(Log::contains("  lver1.4", mark));
        check->Later();
        EXPECT_FALSE(check->UpdateScreen->activeSelf());
    }
}

TEST_F(UpdateCheckTest, AFailedProbeLogsNoInternetAndShowsNothing) {
    local.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    local.start();
    for (std::string url : {local.url("/missing"), std::string("http://127.0.0.1:9/version")}) {
        World::reset();
        UpdateCheck* check = run(url, "1.4");
        EXPECT_TRUE(Log::contains("no internet", mark)) << url;
        EXPECT_FALSE(check->UpdateScreen->activeSelf());
        EXPECT_EQ(check->LatesttVer, "");
    }
}

// The fault mended: a probe that succeeds followed by a fetch that fails is no reason to offer an update.
TEST_F(UpdateCheckTest, AFetchThatFailsAfterAGoodProbeShowsNothing) {
    std::atomic<int> requests{0};
    local.server.Get("/flaky", [&](const httplib::Request&, httplib::Response& res) {
        if (requests++ == 0) res.set_content("1.5", "text/plain");
        else res.status = 500;
    });
    local.start();
    UpdateCheck* check = run(local.url("/flaky"), "1.4");
    EXPECT_EQ(requests.load(), 2);
    EXPECT_TRUE(Log::contains("no internet", mark));
    EXPECT_FALSE(Log::contains("Cver", mark));
    EXPECT_FALSE(check->UpdateScreen->activeSelf());
}

} // namespace
