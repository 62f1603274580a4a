// What both web-request backends (libcurl on the desktop, fetch in the browser) share.
#pragma once

#include <string>

namespace hs::web_detail {

/// Whether `url` begins with `scheme` ("http://"), ignoring the case of the URL's letters.
bool HasScheme(const std::string& url, const char* scheme);

}  // namespace hs::web_detail
