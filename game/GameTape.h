// GameTape: the record of one game, and the hand that plays a recorded one back. Every game runs
// in whole steps (Time::wholeSteps), so that it depends on its seed, its level and the step of
// each tap alone. The tape seeds the game, takes the taps that reach the play field and lets each
// one go at the start of the next physics step, noting that step; it notes each landing (the
// step, and where the house touched down) and the end. Playing back, it ignores the player's
// taps, lets each recorded tap go at its step, and at the end compares the landings with the
// recorded ones (ReplayCheck).
//
// What a game scene plays comes from GameTape::下一局, set before the scene loads (the menu's
// entries, --replay, a challenge link); each game leaves there what "play again" means for it.
// A finished game is written to --record's file, kept as the best game when it raised the best
// height, and counted for its day when it was the daily challenge.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "game/Replay.h"

namespace hs {
class SceneObject;
}

namespace hs::game {

struct GameSetup {
    enum class Kind { Play, Replay, Daily };
    Kind kind = Kind::Play;
    /// Play: a fixed seed (a challenge, a game played again after its replay); none: a fresh one.
    std::optional<uint32_t> seed;
    /// The level to play (0: the endless game); none: the level chosen in the menu (关卡选择).
    std::optional<int32_t> level;
    /// Replay: the game shown.
    std::optional<Replay> replay;
    /// Daily: the day ("YYYY-MM-DD", UTC).
    std::string date;
};

class GameTape : public hs::Component {
public:
    static inline GameTape* Instance = nullptr;

    /// What the next game scene plays.
    static inline GameSetup 下一局;
    /// Sets what the next game scene plays; a level it names becomes the coming game's level
    /// (关卡选择::待玩关卡) at once, as a level button does.
    static void 安排(const GameSetup& setup);
    /// The menu is back: the next game is an ordinary one, at the player's own level.
    static void 回到菜单();
    /// Opens the game 下一局 names for the scene about to be built: its seed is set in the random
    /// generators and its level in 关卡选择 before anything of the scene is made (a
    /// level's wind or houses drawn while the scene is built follow the seed), and 下一局 says
    /// what playing again means. The game scene's builder calls it first; its tape takes it.
    static void 开局();

    /// --date: the day taken as today (empty: the clock's).
    static inline std::string 指定日期;
    /// Today for the daily challenge, "YYYY-MM-DD" (UTC).
    static std::string 今天() { return 指定日期.empty() ? TodayUtc() : 指定日期; }

    /// --record: every finished game of the run is written here (empty: nowhere).
    static inline std::string 记录路径;
    /// The reason the last write to 记录路径 failed; empty while none did.
    static inline std::string 记录失败;
    /// Called when a replay has played to its end.
    static inline std::function<void(const ReplayCheck&)> 回放完成;

    /// The HUD's mark that a replay is showing (shown only then).
    hs::Ref<hs::SceneObject> 回放标记;
    /// Physics steps after the recorded end that a replay waits for an end that does not come.
    int64_t 等待结束步数 = 250;

    const GameSetup& setup() const { return setup_; }
    bool 回放中() const { return setup_.kind == GameSetup::Kind::Replay && setup_.replay.has_value(); }
    /// This game so far: seed, level, taps, landings and (once over) its end.
    const Replay& 记录() const { return record_; }
    /// Physics steps the game has run.
    int64_t 步数() const { return step_; }
    bool 已结束() const { return ended_; }
    /// A replay: whether it has played to its end, and how it compared.
    bool 回放完毕() const { return finished_; }
    const ReplayCheck& 结果() const { return check_; }

    /// Hands this game on as a challenge link (the whole game once it is over, else its seed and
    /// level): the share sheet or the clipboard; says so in a toast. Returns what was handed
    /// over, empty when nothing took it.
    std::string 分享();

    /// The game is being left (the program ends, the scene goes): a game not over yet ends here
    /// as "left", and is written and kept like a finished one. Done once; OnDestroy calls it.
    void 收尾();

    /// A tap that reached the play field: the house goes now; the tape notes how many steps the
    /// game had run.
    void 单击();

    void OnCreate() override;
    void OnStart() override;
    void OnStep() override;
    void OnDestroy() override;

private:
    void 松开();
    void 回放单击();
    void 观察();
    void 结束(const std::string& reason);
    void 回放结束();
    void 保存();

    GameSetup setup_;
    Replay record_;
    int64_t step_ = 0;
    size_t nextTap_ = 0;
    size_t seenHouses_ = 0;
    bool ended_ = false;
    bool saved_ = false;
    bool finished_ = false;
    ReplayCheck check_;
    float 得分_ = 0;
    bool 新纪录_ = false;
    uint64_t freshSeedBefore_ = 0;
};

}  // namespace hs::game
