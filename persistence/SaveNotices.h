// SaveNotices: what the records and the save-slot controller have to tell the player, sent as
// events: a save made, a save deleted, the run's first write that failed (which file, and why),
// a counted value that changed (its name, before and after). A notice carries the facts, not
// words: whoever shows notices (the toolkit's toasts) words and colours them. With nobody
// listening nothing is shown; the records' own log lines are written either way. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace hs::persistence {

struct SaveNotice {
    enum class Kind {
        Saved,         ///< a player save was written ("存档成功!")
        Deleted,       ///< a save slot was emptied
        SaveFailed,    ///< a record or the save list could not be written
        ValueChanged,  ///< a counted value of the player record changed (点数改变提示)
    };
    Kind kind = Kind::Saved;
    /// SaveFailed: the file that was not written, and the reason as the log says it.
    std::string file, reason;
    /// ValueChanged: what was counted ("金币"), and its value before and after.
    std::string name;
    int32_t before = 0, after = 0;
    /// A notice of `kind` with nothing more to say.
    static SaveNotice Of(Kind kind) {
        SaveNotice n;
        n.kind = kind;
        return n;
    }
    /// How long the notice is meant to stay on screen.
    float seconds = 3;
};

struct SaveNotices {
    using Listener = std::function<void(const SaveNotice&)>;
    /// Calls `listener` with every notice from now on; returns a number for Unlisten.
    static int Listen(Listener listener);
    static void Unlisten(int id);
    /// Tells every listener, in the order they came.
    static void Send(const SaveNotice& notice);
};

}  // namespace hs::persistence
