// Replay: a whole game as data. A game is fully described by its seed, its level and the
// physics step of each tap (the game runs in whole steps, see Time::wholeSteps), so a replay is
// those, the program version that recorded it, and a check of the landings that lets a replay
// say whether it reproduced the game or where it drifted.
//
// The replay file (written by --record, read by --replay) is one small JSON object:
//
//   {
//     "format": "housestack-replay",   // always this text: anything else is not a replay
//     "formatVersion": 1,              // this layout; a later one is refused with a message
//     "program": "0.1.0",              // the version of the program that recorded it
//     "seed": 1234567,                 // the game's seed: 0 .. 4294967295
//     "level": 0,                      // the level played, counted from 0 (0 .. 999)
//     "stepSeconds": 0.02,             // the physics step the steps below count in
//     "taps": [51, 130, 212],          // every tap, in the order taken: the physics steps
//                                      //   the game had run when it let the house go
//     "landings": [[160, 0, 415]],     // [step, x, y] of each landing: the steps run when it
//                                      //   was seen, and where the house first touched down,
//                                      //   in thousandths of a world unit
//     "end": {"step": 900, "reason": "floor", "height": 61.5}
//   }                                  // the steps run when the game ended (or was left),
//                                      //   why ("floor", "below_predecessor", "left"), and
//                                      //   its score in metres
//
// Steps count from the game's first frame. A tap lets go in the first frame after its step
// count, at the point of the frame where a player's tap goes, with the house put at the hook. Reading is strict: the whole text at most kMaxReplayBytes, nesting at
// most three deep, every member of the right type and range, no member that a replay does not
// have, taps and landings in step order; anything else is refused whole with one clear line.
//
// The challenge code carries the same game in a few dozen characters for a link
// (`?c=<code>`): base64url of a small binary form (a layout byte, flags, the seed and level, and
// optionally the program version, the taps, the landing check and the end) followed by a
// 4-byte check of all of it, so a changed character is refused rather than played as another
// game. Main thread only; nothing here touches the engine.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hs::game {

inline constexpr const char* kReplayFormat = "housestack-replay";
inline constexpr int kReplayFormatVersion = 1;
/// Larger texts are refused before they are parsed.
inline constexpr size_t kMaxReplayBytes = 1 << 20;
/// At most this many taps or landings (a game of several hours).
inline constexpr size_t kMaxReplayTaps = 50000;
/// Steps are counted from the game's start and stay below this (ten days at 50 steps a second).
inline constexpr int64_t kMaxReplayStep = 50LL * 60 * 60 * 24 * 10;
inline constexpr int kMaxReplayLevel = 999;

struct ReplayLanding {
    int64_t step = 0;
    int32_t x = 0;  ///< thousandths of a world unit
    int32_t y = 0;
    bool operator==(const ReplayLanding&) const = default;
};

struct ReplayEnd {
    int64_t step = 0;
    std::string reason;  ///< "floor", "below_predecessor", or "left" for a game not finished
    float height = 0;    ///< the score, metres
    bool operator==(const ReplayEnd&) const = default;
};

struct Replay {
    std::string program;
    uint32_t seed = 0;
    int32_t level = 0;
    std::vector<int64_t> taps;
    std::vector<ReplayLanding> landings;
    std::optional<ReplayEnd> end;  ///< absent only in a code that carries no replay
    bool operator==(const Replay&) const = default;

    /// Whether it holds a recorded game, not only the seed and level of one.
    bool HasGame() const { return end.has_value(); }
};

/// A replay read from outside, or the reason it was refused.
struct ReplayRead {
    std::optional<Replay> replay;
    std::string error;  ///< one line for the player, empty when `replay` is set
    explicit operator bool() const { return replay.has_value(); }
};

struct ReplayFile {
    /// The file's text (pretty-printed, members in the documented order).
    static std::string ToText(const Replay& r);
    static ReplayRead Parse(const std::string& text);
    /// Reads and parses the file at `path`.
    static ReplayRead Read(const std::string& path);
    /// Writes the file at the path the user named, whole or not at all; empty on success, else
    /// the reason.
    static std::string Write(const std::string& path, const Replay& r);
};

struct ChallengeCode {
    /// The code of the seed and level alone (`withGame` false), or of the whole recorded game.
    static std::string Encode(const Replay& r, bool withGame);
    /// Reads a code, or a link that carries one as its `c` parameter.
    static ReplayRead Decode(const std::string& codeOrLink);
    /// Whether `text` looks like a code or a link rather than a file path.
    static bool LooksLikeCode(const std::string& text);
};

/// What --replay was given: a link, a code, or the path of a replay file.
ReplayRead ReadReplayArgument(const std::string& text);

/// Where a replayed game left the recorded one.
struct ReplayCheck {
    bool matched = true;
    int landingsChecked = 0;
    /// The first difference, for the player ("landing 3 at step 812: recorded x 0.054 y 2.041,
    /// now x 0.060 y 2.041"); empty when matched.
    std::string firstDrift;
    /// Compares what a replay produced with what was recorded.
    static ReplayCheck Compare(const Replay& recorded, const Replay& replayed);
};

/// The day's seed: the same for everyone on that UTC date ("2025-01-31").
uint32_t DailySeed(const std::string& date);
/// Today's UTC date as "YYYY-MM-DD".
std::string TodayUtc();
/// Whether `date` is a real date written "YYYY-MM-DD".
bool ValidDate(const std::string& date);

}  // namespace hs::game
