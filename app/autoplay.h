// The autoplay bot: plays a whole game by tapping when the hanging house is over the top of
// the tower (with a seeded aiming error), through the same input path a player uses, and
// reports each landing and a final summary line of key=value pairs for scripts.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <random>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs::game {
class House;
class HouseController;
}  // namespace hs::game

namespace hs::app {

struct AutoplayOptions {
    uint32_t seed = 1;       ///< seeds the aiming error and the reaction delays
    int maxHouses = 0;       ///< stop after this many landed houses (0: play until game over)
    float aimError = 0.08f;  ///< standard deviation of the aiming error, world units
    /// Standard deviation of the timing error, milliseconds: each tap comes this much early or
    /// late at random (a player's skill). 0 taps on time; its draws never touch the aiming
    /// error's, so a seed plays the same game as before with it off.
    float timingErrorMs = 0;
    float settleSeconds = 2.0f;  ///< game seconds to keep running after the end (camera glide)
    float stallSeconds = 30;     ///< game seconds without a landing before giving up
    bool computerMode = false;   ///< tap with the left mouse button instead of a touch
    bool watchOnly = false;      ///< report a player's game and tap nothing
};

struct AutoplayReport {
    int houses = 0;
    int perfects = 0;
    int bestCombo = 0;
    float heightM = 0;
    std::string ended;  ///< floor, below_predecessor, max_houses, stalled; cut short: frames, quit, interrupted
    int level = 0;      ///< the level played (0: the endless game)
    bool cleared = false;
    int stars = 0;
    int64_t frames = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
    int failedSaves = 0;  ///< saves of the run so far that did not reach the disk
    std::string SummaryLine() const;
};

class AutoplayBot : public hs::Component {
public:
    AutoplayOptions options;
    /// Where the landing lines and the summary go (stdout by default).
    std::ostream* out = nullptr;
    /// Called once when the run is over (the program entry quits then).
    std::function<void(const AutoplayReport&)> onFinished;

    const AutoplayReport& report() const { return report_; }
    /// The report of a run cut short before the bot finished: counts so far, frames and time up
    /// to now, and `reason` as the end unless the game had already ended.
    AutoplayReport ReportSoFar(const std::string& reason) const;
    bool finished() const { return finished_; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    enum class Pending { None, Press, Lift };
    void InjectPending();
    void Tap();
    void Aim();
    void Observe();
    void Finish(const std::string& reason);
    std::ostream& Out() const;
    /// Where the centre of the hanging house will come to rest (world y).
    static float LandingY(hs::game::HouseController* hc, hs::game::House* hanging);

    std::mt19937 rng_;
    std::mt19937 timingRng_;
    AutoplayReport report_;
    bool finished_ = false;
    bool ending_ = false;
    double endAt_ = 0;
    // Aiming state for the house on the hook.
    const void* aimedHouse_ = nullptr;
    double readyAt_ = 0;
    float aimOffset_ = 0;
    float timingError_ = 0;  ///< seconds, this drop's
    double lateTapAt_ = -1;  ///< game time of a late tap to come (< 0: none)
    float lastDiff_ = 0;
    bool haveLastDiff_ = false;
    Pending pending_ = Pending::None;
    bool announced_ = false;
    bool sawPause_ = false;
    size_t seenHouses_ = 0;
    int lastCombo_ = 0;
    double lastLandingAt_ = 0;
    double wallStart_ = 0;
    int64_t frameStart_ = 0;
    double timeStart_ = 0;
};

/// The autoplay bot's walk along the road of the program: it taps through the start scene's
/// notice and logos, presses the menu's start button (a tap on it, through the pointer path a
/// player uses), lets an AutoplayBot play each game, and after each game goes back to the menu
/// with the game's return action. Back on the menu after the last game it prints the menu's
/// record line and reports that it is done. Lives on an object kept across loads.
class AutoplayRoad : public hs::Component {
public:
    int games = 1;              ///< games to play in a row
    int level = 0;              ///< press this level's button instead of 开始游戏 (0: 开始游戏)
    bool computerMode = false;  ///< tap with the left mouse button instead of a touch
    std::ostream* out = nullptr;
    std::function<void()> onFinished;

    int gamesPlayed() const { return played_; }
    /// The best height of the games played so far (metres).
    float bestHeight() const { return best_; }
    /// The menu's record text as read after the last game.
    const std::string& menuRecord() const { return menuRecord_; }
    /// Set when the level asked for is locked in these saves (the run then ends without a game).
    bool levelLocked() const { return levelLocked_; }
    /// Called by the game's bot when its game is over.
    void GameFinished(const AutoplayReport& report);

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void TapAt(hs::Vector2 screen);
    void InjectPending();
    std::ostream& Out() const;

    enum class Pending { None, Press, Lift };
    Pending pending_ = Pending::None;
    hs::Vector2 tapAt_{};
    int played_ = 0;
    float best_ = 0;
    bool returnPending_ = false;
    bool done_ = false;
    bool levelLocked_ = false;
    double nextActionAt_ = 0;
    std::string lastScene_;
    std::string menuRecord_;
};

/// Prints the menu's record line ("menu record=\"...\"") once the menu shows it (the loading
/// screen gone, so a tap reaches it): with --report,
/// each time the menu is entered, so a script sees the best height the menu read from the saves.
class MenuRecordReport : public hs::Component {
public:
    std::ostream* out = nullptr;
    void OnFrame() override;

private:
    bool done_ = false;
};

}  // namespace hs::app
