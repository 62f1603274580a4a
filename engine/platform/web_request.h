// HTTP GET over libcurl: connect and total timeouts, TLS verification always on, redirects
// followed (a few), no exceptions: a WebResult says what happened. Get() blocks; GetAsync() runs
// the request on a worker thread and completes on the main thread, when the loop drains the
// finished queue once per frame (the AfterUpdate hook, or PollWebRequests() when driving by
// hand), so callbacks and routine waits see the result between frames like everything else.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace hs {

struct WebRequestOptions {
    /// Seconds to establish the connection.
    float connectTimeout = 10;
    /// Seconds for the whole request, transfer included.
    float totalTimeout = 30;
    /// Bodies above this many bytes are cut off and reported as an error.
    size_t maxBodyBytes = 16 * 1024 * 1024;
};

struct WebResult {
    /// True when a response arrived with a 2xx status (file:// reads count as 200).
    bool ok = false;
    /// HTTP status, 0 when no response arrived.
    long status = 0;
    std::string body;
    /// Empty when ok; else what failed ("timeout", "HTTP 404", curl's message...).
    std::string error;
};

/// Blocking GET. Only http, https and file addresses are fetched.
WebResult WebGet(const std::string& url, const WebRequestOptions& options = {});

/// A request in flight. isDone turns true on the main thread, right before `completed` runs.
class WebRequest {
public:
    bool isDone() const { return done_; }
    const WebResult& result() const { return result_; }
    /// Called on the main thread once the result is in.
    std::function<void(const WebResult&)> completed;

private:
    friend struct WebRequestQueue;
    bool done_ = false;
    WebResult result_;
};

/// Starts a GET on a worker thread; await it in a routine with
/// `auto done = [r] { return r->isDone(); }; co_await Until(done);` (named first: see the
/// note on lambdas in co_await expressions in engine/core/routine.h).
std::shared_ptr<WebRequest> WebGetAsync(const std::string& url, const WebRequestOptions& options = {});

/// Delivers finished requests (main thread). The engine calls it every frame once a request has
/// been started; tests may call it directly. Returns how many were delivered.
int PollWebRequests();
/// Requests still running on worker threads.
int PendingWebRequests();

}  // namespace hs
