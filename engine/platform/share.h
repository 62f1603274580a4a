// Handing a link of this program to the player's other apps. In the browser the link is the
// page's own address with a query of ours (`?c=...`): the system share sheet takes it where the
// browser has one (navigator.share), the clipboard otherwise. On a desktop the query alone goes
// to the clipboard, where the program's own flags take it back (--replay accepts it). Main
// thread only.
#pragma once

#include <string>

namespace hs {

/// Offers the page's address followed by `query` (which starts with "?"), titled `title`.
/// Returns what was handed over (the link, or the query on a desktop), or an empty text when
/// nothing could take it (no window and no clipboard, a browser that refuses both). The share
/// sheet and the clipboard of a browser answer later: the result says only that it was asked.
std::string ShareLink(const std::string& title, const std::string& query);

}  // namespace hs
