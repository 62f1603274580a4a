// HTTP GET over libcurl: connect and total timeouts that always apply, TLS verification always
// on, redirects followed (a few), a size cap, no exceptions: a WebResult says what happened.
// WebGet() blocks; WebGetAsync() queues the request for a small pool of worker threads and
// completes on the main thread, when the loop drains the finished queue once per frame (the
// AfterFrame hook, or PollWebRequests() when driving by hand), so callbacks and routine waits see
// the result between frames like everything else. Requests still queued or running when the
// program exits (or CancelWebRequests() is called) end as cancelled.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace hs {

struct WebRequestOptions {
    static constexpr float kDefaultConnectTimeout = 10;
    static constexpr float kDefaultTotalTimeout = 30;
    /// Longest time-out accepted; a larger, zero, negative or non-finite value means the default.
    static constexpr float kMaxTimeout = 600;
    /// Seconds to establish the connection.
    float connectTimeout = kDefaultConnectTimeout;
    /// Seconds for the whole request, transfer included.
    float totalTimeout = kDefaultTotalTimeout;
    /// Bodies above this many bytes are cut off and reported as an error.
    size_t maxBodyBytes = 16 * 1024 * 1024;
    /// These options with every time-out that is zero, negative, non-finite or above kMaxTimeout
    /// replaced by its default (to curl a zero means "never"); a zero size cap by the default.
    WebRequestOptions Sanitized() const;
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

/// Blocking GET. Only http, https and file addresses are fetched; a file address must name a
/// regular file (a folder, a pipe or a device fails at once, without reading).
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

/// Queues a GET for the worker pool; await it in a routine with
/// `auto done = [r] { return r->isDone(); }; co_await Until(done);` (named first: see the
/// note on lambdas in co_await expressions in engine/core/routine.h).
std::shared_ptr<WebRequest> WebGetAsync(const std::string& url, const WebRequestOptions& options = {});

/// Delivers finished requests (main thread). The engine calls it every frame once a request has
/// been started; tests may call it directly. Returns how many were delivered.
int PollWebRequests();
/// Requests queued or running on the worker pool.
int PendingWebRequests();
/// Worker threads of the pool (at most this many requests run at once).
inline constexpr int kWebRequestWorkers = 4;
/// Ends every queued and running request as cancelled ("cancelled") and waits for the workers;
/// their results are delivered by the next PollWebRequests(). Called at program exit.
void CancelWebRequests();

}  // namespace hs
