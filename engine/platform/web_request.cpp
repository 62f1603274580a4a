#include "engine/platform/web_request.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/engine.h"

namespace hs {

namespace {

struct Sink {
    std::string* body;
    size_t max;
    bool overflow = false;
};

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

bool HasScheme(const std::string& url, const char* scheme) {
    size_t n = std::char_traits<char>::length(scheme);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

WebResult WebGet(const std::string& url, const WebRequestOptions& options) {
    WebResult r;
    bool isFile = HasScheme(url, "file://");
    if (!HasScheme(url, "http://") && !HasScheme(url, "https://") && !isFile) {
        r.error = "unsupported address (http, https or file only): " + url;
        return r;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "curl_easy_init failed";
        return r;
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    Sink sink{&r.body, options.maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout * 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout * 1000));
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
        if (sink.overflow) r.error = "response larger than " + std::to_string(options.maxBodyBytes) + " bytes";
        else if (rc == CURLE_OPERATION_TIMEDOUT) r.error = std::string("timeout: ") + (errbuf[0] ? errbuf : curl_easy_strerror(rc));
        else r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        r.status = status;
        r.body.clear();
        return r;
    }
    if (isFile) status = 200;
    r.status = status;
    r.ok = status >= 200 && status < 300;
    if (!r.ok) r.error = "HTTP " + std::to_string(status);
    return r;
}

struct WebRequestQueue {
    std::mutex mutex;
    std::deque<std::pair<std::shared_ptr<WebRequest>, WebResult>> finished;
    std::atomic<int> running{0};

    static WebRequestQueue& Get() {
        // Never destroyed: a worker may still finish while the program exits.
        static auto* q = new WebRequestQueue;
        return *q;
    }
    static void Deliver(WebRequest& r, WebResult&& result) {
        r.result_ = std::move(result);
        r.done_ = true;
        if (r.completed) r.completed(r.result_);
    }
};

std::shared_ptr<WebRequest> WebGetAsync(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>();
    auto& q = WebRequestQueue::Get();
    ++q.running;
    Engine::AddHook(Phase::AfterFrame, "web_requests", [] { PollWebRequests(); });
    std::thread([request, url, options] {
        WebResult result = WebGet(url, options);
        auto& queue = WebRequestQueue::Get();
        std::lock_guard lock(queue.mutex);
        queue.finished.emplace_back(request, std::move(result));
        --queue.running;
    }).detach();
    return request;
}

int PollWebRequests() {
    auto& q = WebRequestQueue::Get();
    std::deque<std::pair<std::shared_ptr<WebRequest>, WebResult>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.finished);
    }
    for (auto& [req, result] : batch) WebRequestQueue::Deliver(*req, std::move(result));
    return static_cast<int>(batch.size());
}

int PendingWebRequests() { return WebRequestQueue::Get().running.load(); }

}  // namespace hs
