#pragma once
// A cpp-httplib server on 127.0.0.1 on a free port, run on its own thread for the length of a test.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class LocalServer {
public:
    httplib::Server server;

    // Call after adding the routes.
    void start() {
        port_ = server.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server.listen_after_bind(); });
        // cpp-httplib 0.11 has no wait_until_ready.
        for (int i = 0; i < 2000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LocalServer() {
        release = true;
        server.stop();
        if (thread_.joinable()) thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int port() const { return port_; }

    // Slow handlers wait on this so the server can stop without sitting out their delay.
    std::atomic<bool> release{false};

private:
    int port_ = 0;
    std::thread thread_;
};
