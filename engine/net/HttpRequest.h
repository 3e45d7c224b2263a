#pragma once
// One asynchronous text fetch started by Http::Get; completed by Http::Poll on a later frame.
#include <string>
#include <utility>

namespace engine {

class Http;

class HttpRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError };

    ~HttpRequest();  // a request dropped while in flight is aborted
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone() const { return result_ != Result::InProgress; }
    // ProtocolError: the server answered with a status outside 200-299 (see responseCode and text).
    // ConnectionError: no usable answer (refused address, no connection, time-out, body too large, aborted).
    Result result() const { return result_; }
    long responseCode() const { return responseCode_; }
    // The body as received; kept for ProtocolError too, so callers test result() first.
    const std::string& text() const { return text_; }
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

    // Stops the transfer; the request is done at once with ConnectionError "aborted". No effect once done.
    void Abort();

private:
    friend class Http;
    explicit HttpRequest(std::string url) : url_(std::move(url)) {}
    void finish(Result result, std::string error);

    std::string url_;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string text_;
    std::string error_;
    void* easy_ = nullptr;      // the curl easy handle while the transfer runs
    bool refused_ = false;      // failed before starting; Poll completes it
    bool tooLarge_ = false;     // the body passed the size cap
    char curlError_[256] = {};  // curl's own message for the last failure
};

} // namespace engine
