// GameSystem: the controller of the game scene. Starts the game, keeps its state, turns the
// tower's height into the score on screen, raises the best height and ends the game once.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/GameState.h"

namespace hs { class SceneObject; class Button; }
class SimpleNumberRoller;
class SettingData;

class GameSystem : public hs::Component {
public:
    static inline GameSystem* Instance = nullptr;

    /// Shown when the game ends; inactive until then.
    hs::SceneObject* 游戏结束界面 = nullptr;
    游戏状态 游戏Status = 游戏状态::未开始;
    SimpleNumberRoller* 高度text = nullptr;
    /// The return button; until the menu exists it opens the pause view.
    hs::Button* 返回按钮 = nullptr;

    /// The settings record of the save-slot controller, which holds the best height (最高记录);
    /// null while there is no controller.
    static ::SettingData* SettingData();

    /// Why the game ended ("floor", "below_predecessor"); empty while it runs. Diagnostics for
    /// tools such as the autoplay bot; the rules never read it.
    std::string 结束原因;

    bool 正常() const { return 游戏Status == 游戏状态::进行中; }
    /// The highest landed house's y × 10, rounded to one decimal, halves to even (metres).
    float 当前高度() const;
    /// "高度  {0}M" with 当前高度 in the shortest general number format.
    std::string 高度str() const;
    /// "最高  {0}M" with the best height of the settings record.
    static std::string 最高str();

    void 游戏开始();
    /// Ends the game; later calls do nothing. `reason` only feeds 结束原因.
    void 游戏结束(const char* reason = "");
    void 返回大厅();
    void 高度变化();

    /// Called once when the game ends (the game-over view fills itself from it).
    std::function<void()> 结束回调;
    /// What the return button does until the lobby exists (the scene opens the pause view).
    std::function<void()> 返回回调;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

/// Shortest general format of a float ("12", "12.5").
std::string 常规格式(float v);
