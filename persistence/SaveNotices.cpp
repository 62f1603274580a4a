#include "persistence/SaveNotices.h"

#include <utility>
#include <vector>

namespace hs::persistence {

namespace {

struct Listeners {
    int lastId = 0;
    std::vector<std::pair<int, SaveNotices::Listener>> list;
};

Listeners& L() {
    static Listeners l;
    return l;
}

}  // namespace

int SaveNotices::Listen(Listener listener) {
    L().list.emplace_back(++L().lastId, std::move(listener));
    return L().lastId;
}

void SaveNotices::Unlisten(int id) {
    std::erase_if(L().list, [id](const auto& l) { return l.first == id; });
}

void SaveNotices::Send(const SaveNotice& notice) {
    // A listener that listens or stops meanwhile counts from the next notice on.
    auto copy = L().list;
    for (auto& [id, fn] : copy)
        if (fn) fn(notice);
}

}  // namespace hs::persistence
