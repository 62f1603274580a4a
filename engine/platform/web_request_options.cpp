// The parts of web requests that do not depend on the backend.
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/platform/web_request.h"
#include "engine/platform/web_request_url.h"

namespace hs {

namespace web_detail {

bool HasScheme(const std::string& url, const char* scheme) {
    const size_t n = std::strlen(scheme);
    if (url.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

}  // namespace web_detail

namespace {
// A time-out of zero means "never" to curl; ours always ends a request.
float SaneTimeout(float seconds, float fallback) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > WebRequestOptions::kMaxTimeout) return fallback;
    return seconds;
}
}  // namespace

WebRequestOptions WebRequestOptions::Sanitized() const {
    WebRequestOptions o = *this;
    o.connectTimeout = SaneTimeout(connectTimeout, kDefaultConnectTimeout);
    o.totalTimeout = SaneTimeout(totalTimeout, kDefaultTotalTimeout);
    if (o.maxBodyBytes == 0) o.maxBodyBytes = WebRequestOptions{}.maxBodyBytes;
    return o;
}

}  // namespace hs
