/*
 * Counts failed writes for the run while limiting what is reported: one log line per file until it
 * is written again, and one player notice until Reset.
 */
#include "persistence/SaveFailures.h"

#include <set>

#include "engine/core/log.h"
#include "persistence/SaveNotices.h"

namespace hs::persistence {

namespace {

struct State {
    int count = 0;
    std::string first;
    std::set<std::string> failing;  // files whose failure has been logged since their last write
    bool told = false;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

int SaveFailures::Count() { return S().count; }

const std::string& SaveFailures::First() { return S().first; }

void SaveFailures::Failed(const std::string& path, const std::string& line) {
    State& s = S();
    ++s.count;
    if (s.first.empty()) s.first = line;
    // The insert succeeds only for a path not already in the set, so it both tests and records the
    // failure.
    if (s.failing.insert(path).second) hs::Log::Error(line);
    if (!s.told) {
        // Set before sending, so a failure caused by a listener cannot send a second notice.
        s.told = true;
        SaveNotice n;
        n.kind = SaveNotice::Kind::SaveFailed;
        n.file = path;
        n.reason = line;
        SaveNotices::Send(n);
    }
}

void SaveFailures::Written(const std::string& path) { S().failing.erase(path); }

void SaveFailures::Reset() { S() = State{}; }

}  // namespace hs::persistence
