// libcurl and a worker pool; the browser build has its own in web_request_fetch.cpp.
#ifndef __EMSCRIPTEN__
#include "engine/platform/web_request.h"
#include "engine/platform/web_request_url.h"

#include <curl/curl.h>

#include <sys/stat.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/engine.h"

namespace hs {

using web_detail::HasScheme;

namespace {

// What WriteBody needs between calls. `body` points into the result Fetch is building, and
// `overflow` tells a stop at the size limit from other write errors.
struct Sink {
    std::string* body;
    size_t max;
    bool overflow = false;
};

// curl calls this once per chunk. The size is checked before appending, so the body never passes
// `max`: with 8 bytes held and a limit of 10, a chunk of 2 fits and one of 3 stops the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    if (sink->body->size() + n > sink->max) {
        sink->overflow = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    sink->body->append(data, n);
    return n;
}

// The value of one hex digit in either case, or -1. The cast to unsigned char matters because
// tolower is undefined for negative values.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The local path of a file:// address ("file:///p" or "file://localhost/p"), percent-decoded;
// empty when the address names another host or decodes to nothing sensible.
std::string FilePath(const std::string& url) {
    std::string rest = url.substr(7);
    if (HasScheme(rest, "localhost/")) rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/') return {};
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '%') {
            // Both digits must be there: "%20" gives 2 × 16 + 0 = 32, a space, while a path ending
            // in "%2" is refused whole.
            if (i + 2 >= rest.size()) return {};
            int hi = HexValue(rest[i + 1]), lo = HexValue(rest[i + 2]);
            if (hi < 0 || lo < 0) return {};
            char c = static_cast<char>(hi * 16 + lo);
            // A zero byte would end the path early once it is passed to stat as a C string.
            if (c == '\0') return {};
            out += c;
            i += 2;
        } else if (rest[i] == '?' || rest[i] == '#') {
            // Only a literal ? or # ends the path; an encoded one (%3F, %23) was decoded above and
            // stays part of the name.
            break;
        } else {
            out += rest[i];
        }
    }
    return out;
}

struct Cancel {
    const std::atomic<bool>* flag;
};

// Called by curl during the transfer, on the thread that runs it. The flag is null for WebGet,
// which therefore cannot be cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* c = static_cast<Cancel*>(user);
    return c->flag && c->flag->load() ? 1 : 0;  // non-zero aborts the transfer
}

WebResult Fetch(const std::string& url, const WebRequestOptions& options, const std::atomic<bool>* cancelled);

// Several workers can arrive here at once; call_once runs the setup once and holds the others
// until it has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebResult WebGet(const std::string& url, const WebRequestOptions& options) { return Fetch(url, options, nullptr); }

namespace {

// Blocks until the transfer ends, on the caller's thread for WebGet and on a worker for queued
// jobs. Failures come back as text in `error` with `ok` left unset.
WebResult Fetch(const std::string& url, const WebRequestOptions& options, const std::atomic<bool>* cancelled) {
    WebResult r;
    bool isFile = HasScheme(url, "file://");
    if (!HasScheme(url, "http://") && !HasScheme(url, "https://") && !isFile) {
        r.error = "unsupported address (http, https or file only): " + url;
        return r;
    }
    if (isFile) {
        // Reading a pipe or a device would block or never end; a folder gives a listing.
        std::string path = FilePath(url);
        struct stat st {};
        if (path.empty()) {
            r.error = "file address without a local path: " + url;
            return r;
        }
        if (stat(path.c_str(), &st) != 0) {
            r.error = "no such file: " + path;
            return r;
        }
        if (!S_ISREG(st.st_mode)) {
            r.error = "not a regular file: " + path;
            return r;
        }
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "curl_easy_init failed";
        return r;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    // A limit of 0 means the default one. The sink, the error buffer and the cancel record are
    // locals that curl holds by pointer, so they must stay in scope until the handle is cleaned
    // up.
    Sink sink{&r.body, options.maxBodyBytes > 0 ? options.maxBodyBytes : WebRequestOptions{}.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    const WebRequestOptions o = options.Sanitized();
    // Options hold seconds and curl takes whole milliseconds: 2.5 becomes 2500.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout * 1000));
    Cancel cancel{cancelled};
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
    // curl leaves progress reports off by default; without this line Progress is never called and
    // cancelling could not interrupt a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // A redirect must not turn a web address into a local file read.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, isFile ? "file" : "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Housestack");
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        // Tested first because a refused chunk reaches here as a plain write error, which would
        // hide the real reason.
        if (sink.overflow) r.error = "response larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        else if (rc == CURLE_ABORTED_BY_CALLBACK) r.error = "cancelled";
        else if (rc == CURLE_OPERATION_TIMEDOUT)
            r.error = std::string("timeout: ") + (errbuf[0] ? errbuf : curl_easy_strerror(rc));
        else r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        r.status = status;
        // Part of the body may have arrived before the failure; it is dropped so that no caller
        // takes it for a whole one. The status is kept if the server had sent one.
        r.body.clear();
        return r;
    }
    // A file transfer has no response code, so a successful one is given 200 to pass the same test
    // as a web answer.
    if (isFile) status = 200;
    r.status = status;
    // curl counts a 404 as a completed transfer, so the status decides here. The body of such an
    // answer is kept.
    r.ok = status >= 200 && status < 300;
    if (!r.ok) r.error = "HTTP " + std::to_string(status);
    return r;
}

}  // namespace

// The worker pool behind WebGetAsync. A job goes from `queued` through a worker's Fetch to
// `finished`, and waits there until PollWebRequests delivers it. `mutex` guards both deques,
// `workers` and `stopping`; `pending` and `cancelled` are atomic because they are also read
// without it.
struct WebRequestQueue {
    struct Job {
        std::shared_ptr<WebRequest> request;
        std::string url;
        WebRequestOptions options;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> queued;
    std::deque<std::pair<std::shared_ptr<WebRequest>, WebResult>> finished;
    std::vector<std::thread> workers;
    // Jobs queued or running. One that has finished but is not yet delivered no longer counts.
    std::atomic<int> pending{0};
    std::atomic<bool> cancelled{false};
    bool stopping = false;

    static WebRequestQueue& Get() {
        static WebRequestQueue q;
        return q;
    }
    // Destroying a std::thread that was not joined ends the program, so the workers are joined
    // first.
    ~WebRequestQueue() { Stop(); }

    // Runs on the polling thread; workers never write to the request itself. `done_` is set before
    // the callback, which therefore sees a finished request.
    static void Deliver(WebRequest& r, WebResult&& result) {
        r.result_ = std::move(result);
        r.done_ = true;
        if (r.completed) r.completed(r.result_);
    }

    void Start(Job job) {
        std::lock_guard lock(mutex);
        ++pending;
        queued.push_back(std::move(job));
        // Threads are added on demand, up to kWebRequestWorkers and never more than there are
        // pending jobs: if the first job is done when a second comes, pending is 1 with 1 worker,
        // and no thread is added.
        if (workers.size() < static_cast<size_t>(kWebRequestWorkers) &&
            workers.size() < static_cast<size_t>(pending.load())) {
            workers.emplace_back([this] { Work(); });
        }
        wake.notify_one();
    }
    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stopping || !queued.empty(); });
                // Reached with an empty queue only when stopping. A stopping worker first empties
                // the queue, giving each job a cancelled result.
                if (queued.empty()) return;
                job = std::move(queued.front());
                queued.pop_front();
            }
            // The lock is released by now, so a slow transfer holds up neither Start, polling nor
            // the other workers.
            WebResult result;
            if (cancelled) result.error = "cancelled";
            else result = Fetch(job.url, job.options, &cancelled);
            std::lock_guard lock(mutex);
            finished.emplace_back(std::move(job.request), std::move(result));
            --pending;
        }
    }

    // Cancels what is queued or running and joins the workers; the pool starts afresh later.
    void Stop() {
        std::vector<std::thread> joining;
        {
            std::lock_guard lock(mutex);
            cancelled = true;
            stopping = true;
            joining.swap(workers);
            wake.notify_all();
        }
        // Workers need the mutex to store their last result, so joining while holding it would
        // deadlock. `cancelled` makes running transfers abort through Progress, which keeps the
        // wait short.
        for (auto& t : joining) t.join();
        std::lock_guard lock(mutex);
        // Jobs no worker picked up still get a result, so their requests are completed at the next
        // poll too.
        for (auto& job : queued) {
            WebResult r;
            r.error = "cancelled";
            finished.emplace_back(std::move(job.request), std::move(r));
            --pending;
        }
        queued.clear();
        cancelled = false;
        stopping = false;
    }
};

// The job shares ownership of the request, so it lives until delivery even if the caller drops the
// pointer. Results arrive after a frame, and an engine reset cancels what is outstanding.
std::shared_ptr<WebRequest> WebGetAsync(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>();
    Engine::AddHook(Phase::AfterFrame, "web_requests", [] { PollWebRequests(); });
    Engine::AddHook(Phase::Reset, "web_requests", [] { CancelWebRequests(); });
    WebRequestQueue::Get().Start({request, url, options});
    return request;
}

int PollWebRequests() {
    auto& q = WebRequestQueue::Get();
    std::deque<std::pair<std::shared_ptr<WebRequest>, WebResult>> batch;
    {
        std::lock_guard lock(q.mutex);
        // Swapping takes the whole batch in one short lock. Callbacks then run unlocked, so they
        // may start new requests, which lock the same mutex; results that finish meanwhile wait
        // for the next poll.
        batch.swap(q.finished);
    }
    for (auto& [req, result] : batch) WebRequestQueue::Deliver(*req, std::move(result));
    return static_cast<int>(batch.size());
}

int PendingWebRequests() { return WebRequestQueue::Get().pending.load(); }

// Blocks until the workers have ended. Callbacks are not run here: cancelled requests complete
// with the error "cancelled" at the next PollWebRequests, and results already finished are kept.
void CancelWebRequests() { WebRequestQueue::Get().Stop(); }

}  // namespace hs
#endif  // __EMSCRIPTEN__
