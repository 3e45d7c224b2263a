/*
 * Runs HTTP GETs side by side on one curl multi handle without blocking the caller. Get registers
 * a request and starts its transfer, Poll moves the transfers along and hands finished ones to
 * complete, and each ending passes through HttpRequest::finish, which detaches the request before
 * setting its result. The caller owns the request while the shared state holds only a raw pointer,
 * so the destructor detaches as well. Nothing here locks, so all calls belong on one thread.
 */
#include "engine/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/WebAddress.h"

namespace engine {

namespace {

struct HttpState {
    CURLM* multi = nullptr;
    std::vector<HttpRequest*> live;  // every request not yet done, in start order
};

// Created by the first Get, released by Shutdown; a pointer so requests outliving it can tell.
HttpState*& statePtr() {
    static HttpState* state = nullptr;
    return state;
}

// Only Get comes through here. The other functions use statePtr() and accept null, so dropping a
// request after Shutdown does not start curl again.
HttpState& state() {
    auto& s = statePtr();
    if (!s) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        s = new HttpState;
        s->multi = curl_multi_init();
    }
    return *s;
}

// For example 2.5 gives 2500, zero or a negative value gives 1, and infinity gives 86400000, which
// fits a 32-bit long. NaN is replaced first because clamp would let it through.
long timeoutMilliseconds(float seconds) {
    if (std::isnan(seconds)) seconds = Http::kDefaultTimeoutSeconds;
    // curl reads 0 as "never time out": keep at least a millisecond, at most a day.
    seconds = std::clamp(seconds, 0.001f, 86400.0f);
    return std::max(1L, std::lround(double(seconds) * 1000.0));
}

// curl copies the strings but keeps the pointers to the request and its error buffer, so both must
// outlive the handle; detach sees to that.
void configure(CURL* easy, HttpRequest* request, const std::string& url, long timeoutMs, char* errorBuffer,
               curl_write_callback onBody) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, request);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, request);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Get checks only the first address, so redirect targets need their own limit.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    // Stops early when the server announces too large a body; onBody counts the bytes that
    // actually arrive.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(Http::kMaxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "citygame");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // No SIGALRM-based resolver time-outs in a program with other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
}

// Takes the handle by reference and nulls it, so a second call does nothing. curl wants a handle
// out of the multi before its cleanup.
void releaseEasy(HttpState& s, void*& easy) {
    if (!easy) return;
    curl_multi_remove_handle(s.multi, static_cast<CURL*>(easy));
    curl_easy_cleanup(static_cast<CURL*>(easy));
    easy = nullptr;
}

} // namespace

std::shared_ptr<HttpRequest> Http::Get(std::string url, float timeoutSeconds) {
    auto& s = state();
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url)));
    // Registered before the checks, because Poll finds refused requests through this list.
    s.live.push_back(request.get());

    if (!isWebAddress(request->url_)) {
        Log::warning("http: refused address \"" + printableAddress(request->url_) + "\" (only http and https)");
        request->refused_ = true;
        request->error_ = "only http and https addresses are fetched";
        return request;
    }
    CURL* easy = curl_easy_init();
    if (!easy) {
        request->refused_ = true;
        request->error_ = "could not create a transfer";
        return request;
    }
    configure(easy, request.get(), request->url_, timeoutMilliseconds(timeoutSeconds), request->curlError_,
              &Http::onBody);
    if (curl_multi_add_handle(s.multi, easy) != CURLM_OK) {
        // The multi never took this handle, so it is freed directly and easy_ stays null.
        curl_easy_cleanup(easy);
        request->refused_ = true;
        request->error_ = "could not start the transfer";
        return request;
    }
    request->easy_ = easy;
    return request;
}

// Runs inside curl_multi_perform. With 1048000 bytes held, a chunk of 1000 would pass the cap of
// 1048576, so it is dropped whole and text_ keeps what came before.
size_t Http::onBody(char* data, size_t size, size_t count, void* user) {
    auto* request = static_cast<HttpRequest*>(user);
    size_t bytes = size * count;
    if (request->text_.size() + bytes > kMaxBodyBytes) {
        request->tooLarge_ = true;
        return 0;  // makes curl stop the transfer with a write error
    }
    request->text_.append(data, bytes);
    return bytes;
}

void Http::Poll() {
    auto* s = statePtr();
    if (!s) return;
    int running = 0;
    curl_multi_perform(s->multi, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(s->multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
        // Passes the result by value, since msg is no longer valid once complete removes the
        // handle.
        complete(*static_cast<HttpRequest*>(owner), int(msg->data.result));
    }
    // Requests refused at Get end here, so no caller ever sees a result on the frame it asked.
    for (HttpRequest* request : std::vector<HttpRequest*>(s->live))
        if (request->refused_) request->finish(HttpRequest::Result::ConnectionError, request->error_);
}

void Http::complete(HttpRequest& request, int curlCode) {
    auto& s = *statePtr();
    auto code = static_cast<CURLcode>(curlCode);
    // Has to be read before releaseEasy frees the handle.
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(request.easy_), CURLINFO_RESPONSE_CODE, &status);
    request.responseCode_ = status;
    releaseEasy(s, request.easy_);

    if (code == CURLE_OK) {
        if (status >= 200 && status < 300) request.finish(HttpRequest::Result::Success, "");
        else request.finish(HttpRequest::Result::ProtocolError, "HTTP status " + std::to_string(status));
        return;
    }
    std::string error;
    // When onBody stops a transfer curl reports just a write error, so the flag supplies the real
    // reason.
    if (request.tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        error = "response larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    } else {
        error = request.curlError_[0] ? std::string(request.curlError_) : std::string(curl_easy_strerror(code));
    }
    Log::info("http: " + printableAddress(request.url_) + ": " + error);
    request.finish(HttpRequest::Result::ConnectionError, std::move(error));
}

// Can be repeated: after finish the handle is null and the list no longer holds the request, so
// the destructor's call changes nothing.
void Http::detach(HttpRequest& request) {
    auto* s = statePtr();
    if (!s) return;
    releaseEasy(*s, request.easy_);
    std::erase(s->live, &request);
}

void Http::Shutdown() {
    auto*& s = statePtr();
    if (!s) return;
    // Walks a copy because finish erases from live. It also releases each easy handle, which must
    // happen before the multi is cleaned up.
    for (HttpRequest* request : std::vector<HttpRequest*>(s->live))
        request->finish(HttpRequest::Result::ConnectionError, "shut down");
    curl_multi_cleanup(s->multi);
    delete s;
    s = nullptr;
    curl_global_cleanup();
}

HttpRequest::~HttpRequest() { Http::detach(*this); }

void HttpRequest::Abort() {
    // Keeps the first result; without this a late Abort would turn a success into an error.
    if (isDone()) return;
    finish(Result::ConnectionError, "aborted");
}

void HttpRequest::finish(Result result, std::string error) {
    Http::detach(*this);
    result_ = result;
    error_ = std::move(error);
}

} // namespace engine
