// RecordService<T>: the one way to a record the game keeps loaded (the settings record; any record
// type with one live copy may have the same): read it, change it (marked for the automatic save,
// or saved at once) and be told of each change. The record's owner attaches the copy it holds
// (the save-slot controller attaches its settings record) and detaches it when it goes.
//
// While no record is attached, reads give a record of defaults, changes do nothing and fail, and
// the first such change (or Require) says so in one warning until a record is attached again.
// The record's own operations (数据改变, 数据改变存档) on the attached copy are announced as well
// (SaveDataSystem::数据改变 tells the service), so callers may go either way. Listeners are called
// after the change has run and the record is marked, before it is written. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/file_output.h"

namespace hs::persistence {

/// What a listener is told.
template <class T>
struct RecordChange {
    /// The record as it is now.
    const T& record;
    /// The record before the change; null when it was loaded whole (every field may be new).
    const T* before;
};

template <class T>
class RecordService {
public:
    using Listener = std::function<void(const RecordChange<T>&)>;

    /// The owner's copy becomes the live record.
    static void Attach(T* record) {
        live_ = record;
        warned_ = false;
    }
    /// Called by the owner as its copy goes; another owner's attached copy stays.
    static void Detach(const T* record) {
        if (live_ == record) live_ = nullptr;
    }

    /// The live record, or null.
    static T* Record() { return live_; }
    /// The live record, or null with the one warning.
    static T* Require() {
        if (!live_) Missing();
        return live_;
    }
    /// The live record, or a record of defaults when there is none.
    static const T& Read() {
        static const T defaults{};
        return live_ ? *live_ : defaults;
    }

    /// The record's 数据改变 with `fun`; false (nothing changes) without a record.
    static bool Change(const std::function<void(T&)>& fun) {
        T* r = Require();
        if (!r) return false;
        r->数据改变(fun);
        return true;
    }
    /// The change, then the record written at once (the record's 数据改变存档 where it has one);
    /// the result says whether the file was written.
    static hs::FileResult ChangeAndSave(const std::function<void(T&)>& fun) {
        T* r = Require();
        if (!r)
            return hs::FileResult::Fail(std::string(T::kTypeName) + ": no record is loaded; the change is not kept");
        if constexpr (requires { r->数据改变存档(fun); }) {
            return r->数据改变存档(fun);
        } else {
            r->数据改变(fun);
            return r->Save();
        }
    }

    /// Calls `listener` after every change of the live record, and when its owner has loaded it.
    /// Returns a number for Unlisten.
    static int Listen(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    static void Unlisten(int id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }

    /// Whether changes of `record` are listened to: it is the live record and someone listens.
    static bool Told(const T& record) { return &record == live_ && !listeners_.empty(); }
    /// Tells every listener (in the order they came) of a change of the live record; `before` is
    /// null when the owner has just loaded it. A listener added or removed meanwhile counts from
    /// the next change on.
    static void Announce(const T& record, const T* before) {
        if (&record != live_) return;
        auto copy = listeners_;
        for (auto& [id, fn] : copy)
            if (fn) fn(RecordChange<T>{record, before});
    }

private:
    static void Missing() {
        if (warned_) return;
        warned_ = true;
        hs::Log::Warning(std::string(T::kTypeName) +
                         ": no record is loaded (nothing holds one); reads give the defaults and changes are not kept");
    }

    static inline T* live_ = nullptr;
    static inline bool warned_ = false;
    static inline int lastId_ = 0;
    static inline std::vector<std::pair<int, Listener>> listeners_;
};

}  // namespace hs::persistence
