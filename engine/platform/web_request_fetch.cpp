// The browser build's web requests: the page's own fetch, through emscripten's fetch API. The
// browser does the connecting, TLS checks and redirects; it calls back on the main thread
// between frames, so a result is queued and delivered by PollWebRequests like on the desktop.
// A page cannot block on the network, so WebGet() answers at once with an error (file
// addresses too: a page reads no local files).
#ifdef __EMSCRIPTEN__
#include "engine/platform/web_request.h"
#include "engine/platform/web_request_url.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <unordered_map>

#include "engine/core/engine.h"

namespace hs {

using web_detail::HasScheme;

struct WebRequestQueue {
    struct Flight {
        std::shared_ptr<WebRequest> request;
        size_t maxBodyBytes = 0;
    };
    // Keyed by the fetch handle, which emscripten hands back to the callbacks.
    std::unordered_map<emscripten_fetch_t*, Flight> flying;
    std::deque<std::pair<std::shared_ptr<WebRequest>, WebResult>> finished;

    static WebRequestQueue& Get() {
        static WebRequestQueue q;
        return q;
    }

    static void Deliver(WebRequest& r, WebResult&& result) {
        r.result_ = std::move(result);
        r.done_ = true;
        if (r.completed) r.completed(r.result_);
    }

    void Landed(emscripten_fetch_t* f, bool succeeded) {
        auto it = flying.find(f);
        // Not ours any more: Stop() is closing it (closing calls onerror at once) and frees it.
        if (it == flying.end()) return;
        WebResult r;
        r.status = f->status;
        if (succeeded && f->numBytes > it->second.maxBodyBytes) {
            r.error = "response larger than " + std::to_string(it->second.maxBodyBytes) + " bytes";
        } else if (succeeded) {
            r.ok = f->status >= 200 && f->status < 300;
            if (r.ok) r.body.assign(f->data, size_t(f->numBytes));
            else r.error = "HTTP " + std::to_string(f->status);
        } else if (f->status == 0) {
            // No response: the browser says no more than that (network, CORS or time-out).
            r.error = f->statusText[0] ? f->statusText : "no response";
        } else {
            r.error = "HTTP " + std::to_string(f->status);
        }
        finished.emplace_back(std::move(it->second.request), std::move(r));
        flying.erase(it);
        emscripten_fetch_close(f);
    }

    void Stop() {
        // Taken out first: closing a transfer in flight calls its onerror there and then.
        auto closing = std::move(flying);
        flying.clear();
        for (auto& [f, flight] : closing) {
            WebResult r;
            r.error = "cancelled";
            finished.emplace_back(std::move(flight.request), std::move(r));
            emscripten_fetch_close(f);  // aborts the transfer and frees it
        }
    }
};

WebResult WebGet(const std::string& url, const WebRequestOptions&) {
    WebResult r;
    r.error = "blocking requests are not available in the browser (use WebGetAsync): " + url;
    return r;
}

std::shared_ptr<WebRequest> WebGetAsync(const std::string& url, const WebRequestOptions& options) {
    auto request = std::make_shared<WebRequest>();
    Engine::AddHook(Phase::AfterFrame, "web_requests", [] { PollWebRequests(); });
    Engine::AddHook(Phase::Reset, "web_requests", [] { CancelWebRequests(); });
    auto& q = WebRequestQueue::Get();
    if (!HasScheme(url, "http://") && !HasScheme(url, "https://")) {
        WebResult r;
        r.error = "unsupported address (http or https only in the browser): " + url;
        q.finished.emplace_back(request, std::move(r));
        return request;
    }
    const WebRequestOptions o = options.Sanitized();
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // The browser has no separate connect time-out: the whole request gets the total one.
    attr.timeoutMSecs = static_cast<unsigned long>(o.totalTimeout * 1000);
    attr.onsuccess = [](emscripten_fetch_t* f) { WebRequestQueue::Get().Landed(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { WebRequestQueue::Get().Landed(f, false); };
    emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
    if (!f) {
        WebResult r;
        r.error = "the browser refused the request: " + url;
        q.finished.emplace_back(request, std::move(r));
        return request;
    }
    q.flying[f] = {request, o.maxBodyBytes};
    return request;
}

int PollWebRequests() {
    auto& q = WebRequestQueue::Get();
    std::deque<std::pair<std::shared_ptr<WebRequest>, WebResult>> batch;
    batch.swap(q.finished);
    for (auto& [req, result] : batch) WebRequestQueue::Deliver(*req, std::move(result));
    return static_cast<int>(batch.size());
}

int PendingWebRequests() { return static_cast<int>(WebRequestQueue::Get().flying.size()); }

void CancelWebRequests() { WebRequestQueue::Get().Stop(); }

}  // namespace hs
#endif  // __EMSCRIPTEN__
