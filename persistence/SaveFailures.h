// SaveFailures: the writes of records and of the save list that failed in this run. The first
// failure of a file since it was last written is logged as an error with the reason (later ones
// are only counted, so a disk that has filled up is one line per file, not one per save); the
// run's first failure also tells the player (a SaveFailed notice, one toast). The count goes
// into the run's summary, and a headless run with a failed save ends with a failing status.
// Main thread only.
#pragma once

#include <string>

namespace hs::persistence {

struct SaveFailures {
    /// Failed writes so far in this run.
    static int Count();
    /// The first failure's line, or empty.
    static const std::string& First();
    /// A write of `path` failed; `line` says what and why (logged when it is the first failure
    /// of `path` since it was last written).
    static void Failed(const std::string& path, const std::string& line);
    /// A write of `path` succeeded: its next failure is logged again.
    static void Written(const std::string& path);
    /// Forgets everything (a new run in the same process, as the tests make).
    static void Reset();
};

}  // namespace hs::persistence
