#include "engine/net/Http.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "tests/engine/net/LocalServer.h"

using engine::Http;
using engine::HttpRequest;
using Result = engine::HttpRequest::Result;

namespace {

// Polls like the frame loop does, a bounded number of frames 5 ms apart.
bool pollUntilDone(const HttpRequest& request, int maxFrames = 1000) {
    // With the default of 1000 frames this gives up after about 5 s. The sleep is skipped once the
    // request is done, and maxFrames = 1 allows exactly one Poll.
    for (int i = 0; i < maxFrames && !request.isDone(); ++i) {
        Http::Poll();
        if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return request.isDone();
}

// A port on 127.0.0.1 with nobody listening.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port in addr is still 0, which asks the system to pick a free one; getsockname then
    // reads back which it was. The socket never listens and is closed, so a connection to that
    // port is refused.
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        local.server.Get("/version", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("1.4\n", "text/plain");
        });
        // Echoes the request header back as the body, which lets a test see what the client sent.
        local.server.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("User-Agent"), "text/plain");
        });
        local.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        local.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/version"); });
        local.server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1/version");
        });
        // One byte over the cap, with the length known before the body is sent.
        local.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(Http::kMaxBodyBytes + 1, 'x'), "text/plain");
        });
        // No length announced: the cap has to be enforced while the body streams in.
        local.server.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again and again with the bytes sent so far, adding 64 KiB
            // each time. It ends by itself past twice the cap, so a client that ignored the cap
            // would still finish and fail the test rather than hang.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                std::string chunk(64 * 1024, 'x');
                if (offset > 2 * Http::kMaxBodyBytes) {
                    sink.done();
                    return true;
                }
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Waits up to 500 times 10 ms, or 5 s, but looks at release on each round, so the server
        // can stop within about 10 ms of it being set.
        local.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 500 && !local.release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        local.start();
        // start() waits only a limited time for the server, so it can return before the server is
        // up.
        ASSERT_TRUE(local.server.is_running());
    }
    // gtest calls this before the fixture's members are destroyed, so the client drops its
    // transfers while the server is still there.
    void TearDown() override { Http::Shutdown(); }

    LocalServer local;
};

TEST_F(HttpTest, FetchesBodyTextOnALaterPoll) {
    auto request = Http::Get(local.url("/version"));
    // No Poll has run yet, so the request must still be open however fast the server answers.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), Result::InProgress);

    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_EQ(request->result(), Result::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "1.4\n");  // exact, line end included
    EXPECT_EQ(request->error(), "");
}

TEST_F(HttpTest, NeverDoneBeforeTheFirstPollEvenWhenRefused) {
    auto fetched = Http::Get(local.url("/version"));
    auto refused = Http::Get("ftp://127.0.0.1/version");
    // Give the server every chance to answer; without a Poll nothing may complete.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fetched->isDone());
    EXPECT_FALSE(refused->isDone());
    // A refused address needs no network, so the first Poll is enough to finish it.
    Http::Poll();
    EXPECT_TRUE(refused->isDone());
}

TEST_F(HttpTest, NonSuccessStatusIsProtocolErrorWithCode) {
    auto request = Http::Get(local.url("/missing"));
    ASSERT_TRUE(pollUntilDone(*request));
    // The server did answer, so the code and the body are kept next to the error. A connection
    // error, by contrast, leaves the code at 0.
    EXPECT_EQ(request->result(), Result::ProtocolError);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_EQ(request->text(), "not here");
    EXPECT_NE(request->error(), "");
}

TEST_F(HttpTest, ClosedPortIsConnectionError) {
    auto request = Http::Get("http://127.0.0.1:" + std::to_string(closedPort()) + "/version");
    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_NE(request->error(), "");
}

TEST_F(HttpTest, SlowServerTimesOutAsConnectionError) {
    // The server holds the answer for 5 s; the loop gives up after about 2 s, so done means the time-out fired.
    auto request = Http::Get(local.url("/slow"), 0.2f);
    ASSERT_TRUE(pollUntilDone(*request, 400));
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->text(), "");
}

TEST_F(HttpTest, RefusesAddressesThatAreNotHttp) {
    // These have another scheme or none at all. One Poll must settle each of them, and the log
    // mark ties the warning to the address just tried.
    for (const char* url : {"ftp://127.0.0.1/version", "file:///etc/passwd", "gopher://127.0.0.1/", "", "version"}) {
        size_t mark = engine::Log::lines().size();
        auto request = Http::Get(url);
        ASSERT_TRUE(pollUntilDone(*request, 1)) << url;
        EXPECT_EQ(request->result(), Result::ConnectionError) << url;
        EXPECT_TRUE(engine::Log::contains("refused address", mark)) << url;
    }
}

TEST_F(HttpTest, FollowsRedirectsOnlyToHttp) {
    auto moved = Http::Get(local.url("/moved"));
    // The first address is plain http and is accepted; it is the redirect's target that must be
    // turned down. The result is a connection error, not the redirect's own status as a protocol
    // error.
    auto toFtp = Http::Get(local.url("/to-ftp"));
    ASSERT_TRUE(pollUntilDone(*moved));
    ASSERT_TRUE(pollUntilDone(*toFtp));
    EXPECT_EQ(moved->result(), Result::Success);
    EXPECT_EQ(moved->text(), "1.4\n");
    EXPECT_EQ(toFtp->result(), Result::ConnectionError);
}

TEST_F(HttpTest, SendsTheGamesUserAgent) {
    auto request = Http::Get(local.url("/agent"));
    ASSERT_TRUE(pollUntilDone(*request));
    EXPECT_EQ(request->text(), "citygame");
}

TEST_F(HttpTest, BodyOverTheCapIsConnectionError) {
    // The first route announces its length and the second does not, so the cap must hold both
    // ways. Even in failure, text may not grow past it.
    for (const char* path : {"/huge", "/huge-chunked"}) {
        auto request = Http::Get(local.url(path));
        ASSERT_TRUE(pollUntilDone(*request)) << path;
        EXPECT_EQ(request->result(), Result::ConnectionError) << path;
        EXPECT_NE(request->error().find("larger than"), std::string::npos) << request->error();
        EXPECT_LE(request->text().size(), Http::kMaxBodyBytes) << path;
    }
}

TEST_F(HttpTest, AbortEndsTheRequestAndPollLeavesItAlone) {
    auto request = Http::Get(local.url("/slow"));
    Http::Poll();
    // The Poll before this gets the transfer going, and Abort must then end it at once. Setting
    // release lets the handler answer after all, and the polls that follow must not overwrite the
    // aborted result.
    request->Abort();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), Result::ConnectionError);
    EXPECT_EQ(request->error(), "aborted");
    local.release = true;
    for (int i = 0; i < 20; ++i) Http::Poll();
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_EQ(request->text(), "");
}

TEST_F(HttpTest, DroppingARequestInFlightIsSafe) {
    Http::Get(local.url("/slow"));  // released at once
    auto kept = Http::Get(local.url("/version"));
    // The dropped request is still waiting on the server while these polls run, and must not hold
    // up or spoil the other one.
    ASSERT_TRUE(pollUntilDone(*kept));
    EXPECT_EQ(kept->result(), Result::Success);
}

TEST_F(HttpTest, ShutdownFailsRequestsInFlightAndGetStartsAfresh) {
    auto pending = Http::Get(local.url("/slow"));
    Http::Poll();
    Http::Shutdown();
    // Shutdown settles the request itself, without another Poll, and the caller's handle stays
    // readable. The next Get needs no separate start call.
    EXPECT_TRUE(pending->isDone());
    EXPECT_EQ(pending->result(), Result::ConnectionError);

    auto again = Http::Get(local.url("/version"));
    ASSERT_TRUE(pollUntilDone(*again));
    EXPECT_EQ(again->result(), Result::Success);
}

} // namespace
