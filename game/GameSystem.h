// GameSystem: the controller of the game scene. Starts the game, keeps its state, turns the
// tower's height into the score on screen, raises the best height and ends the game once.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/GameState.h"

namespace hs {
class SceneObject;
class Button;
}  // namespace hs

namespace hs::game {

class SimpleNumberRoller;

class GameSystem : public hs::Component {
public:
    static inline GameSystem* Instance = nullptr;

    /// Shown when the game ends; inactive until then.
    hs::Ref<hs::SceneObject> 游戏结束界面;
    游戏状态 游戏Status = 游戏状态::未开始;
    hs::Ref<SimpleNumberRoller> 高度text;
    /// The return button: back to the menu.
    hs::Ref<hs::Button> 返回按钮;

    /// Why the game ended ("floor", "below_predecessor"); empty while it runs. Diagnostics for
    /// tools such as the autoplay bot; the rules never read it.
    std::string 结束原因;

    bool 正常() const { return 游戏Status == 游戏状态::进行中; }
    /// The highest landed house's y × 10, rounded to one decimal, halves to even (metres).
    float 当前高度() const;
    /// "高度  {0}M" with 当前高度 in the shortest general number format.
    std::string 高度str() const { return 高度文本(当前高度()); }
    /// "高度  {0}M" with `h`.
    static std::string 高度文本(float h);
    /// "最高  {0}M" with the best height of the settings record.
    static std::string 最高str();

    void 游戏开始();
    /// Ends the game; later calls do nothing. `reason` only feeds 结束原因.
    void 游戏结束(const char* reason = "");
    void 返回大厅();
    void 高度变化();

    /// The height the counter showed last (metres). It stops with the game, so a house that comes
    /// to rest after the end does not count.
    float 显示高度() const { return 显示高度_; }
    /// The score: the highest 站稳高度 of this game, a height the tower held. A house that lands
    /// on top and slides off raises the counter for a moment but neither the score nor the record;
    /// at the end the counter shows the score.
    float 得分() const { return 得分_; }
    /// Whether this game raised the best height.
    bool 新纪录() const { return 新纪录_; }
    /// The best height when this game started (metres).
    float 开局纪录() const { return 开局纪录_; }
    /// Raises the best height to `h` when `h` beats it: the settings record's 数据改变存档, so the
    /// file is written before it returns.
    void 提高记录(float h);
    /// The height the tower holds with houses that have stayed on it (House::已站稳): the
    /// highest of them × 10, rounded like 当前高度. Only this counts toward the best height, so a
    /// house that touches the top and slides off sets no record.
    float 站稳高度() const;
    /// Called when a house has stayed on the tower: raises the best height to 站稳高度 when it
    /// beats it, while the game goes on (not after the end).
    void 房子站稳();

    /// Whether this game may raise the best height: false while a replay shows someone's game.
    bool 计入纪录 = true;

    /// Called once when the game ends (the game-over view fills itself from it).
    std::function<void()> 结束回调;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    /// The counter's format: shows `h`, and keeps the best height from falling below it.
    std::string 显示(float h);
    float 显示高度_ = 0;
    float 得分_ = 0;
    bool 新纪录_ = false;
    float 开局纪录_ = 0;
};

/// Shortest general format of a float ("12", "12.5").
std::string 常规格式(float v);

}  // namespace hs::game
