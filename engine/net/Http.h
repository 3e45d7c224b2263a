#pragma once
// Asynchronous HTTP text fetches on one shared curl multi handle, advanced by Poll once per frame.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace engine {

class Http {
public:
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;
    static constexpr float kDefaultTimeoutSeconds = 10;

    // Starts a GET at once; only http and https addresses are fetched, anything else fails with
    // ConnectionError on the next Poll. Redirects are followed (http and https only).
    static std::shared_ptr<HttpRequest> Get(std::string url, float timeoutSeconds = kDefaultTimeoutSeconds);

    // Advances all transfers without blocking and completes the finished ones. Called once per frame.
    static void Poll();

    // Fails every request still in flight and releases curl. A later Get starts afresh.
    static void Shutdown();

private:
    friend class HttpRequest;
    static void detach(HttpRequest& request);
    static void complete(HttpRequest& request, int curlCode);
    static size_t onBody(char* data, size_t size, size_t count, void* request);
};

} // namespace engine
