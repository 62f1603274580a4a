// UiEvent: a list of listeners that interface components invoke (a button's onClick, a
// slider's onChange). Listeners added while it is being invoked run from the next call;
// removing one takes effect at once. Main thread only.
#pragma once

#include <functional>
#include <vector>

namespace hs {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    /// Returns a handle for Remove.
    int Add(Listener fn) {
        int id = ++nextId_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }
    void Clear() { listeners_.clear(); }
    int Count() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) {
        auto copy = listeners_;
        for (auto& l : copy) {
            bool still = false;
            for (auto& cur : listeners_) still = still || cur.id == l.id;
            if (still && l.fn) l.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

}  // namespace hs
