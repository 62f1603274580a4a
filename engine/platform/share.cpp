#include "engine/platform/share.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/log.h"

// clang-format off
#ifdef __EMSCRIPTEN__
// The page's address with `query`: offered to the share sheet, or copied; kept in
// Module.hsLastLink, and its length in UTF-8 bytes returned.
EM_JS(int, hs_share_link, (const char* title, const char* query), {
    var link = location.origin + location.pathname + UTF8ToString(query);
    var copy = function () {
        if (navigator.clipboard && navigator.clipboard.writeText)
            navigator.clipboard.writeText(link).then(function () { console.log('housestack: link copied ' + link); },
                function (e) { console.warn('housestack: the link could not be copied: ' + e); });
        else console.warn('housestack: this browser has no clipboard for the link ' + link);
    };
    if (navigator.share) navigator.share({ title: UTF8ToString(title), url: link }).catch(copy);
    else copy();
    Module.hsLastLink = link;
    return lengthBytesUTF8(link);
});
EM_JS(void, hs_last_link, (char* out, int size), { stringToUTF8(String(Module.hsLastLink), out, size); });
#endif
// clang-format on: the page's JavaScript above is kept as written

namespace hs {

std::string ShareLink(const std::string& title, const std::string& query) {
#ifdef __EMSCRIPTEN__
    const int n = hs_share_link(title.c_str(), query.c_str());
    std::string link(static_cast<size_t>(n) + 1, '\0');
    hs_last_link(link.data(), n + 1);
    link.resize(static_cast<size_t>(n));
    return link;
#else
    (void)title;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return "";
    if (SDL_SetClipboardText(query.c_str()) != 0) {
        Log::Warning(std::string("ShareLink: the clipboard took nothing: ") + SDL_GetError());
        return "";
    }
    return query;
#endif
}

}  // namespace hs
