// LevelRun: a level's game in the game scene. It speeds the swing up as the tower grows (where
// the level says so), follows the score towards the level's goal and its stars, gives the clear
// its moment (the win sound, "过关!" with the stars) while the game goes on, and writes each
// improvement to the level progress at once; the game-over view and the history get its goal and
// stars from it. The endless game (level 0) has none of it.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/GameResults.h"
#include "game/Levels.h"

namespace hs {
class Text;
class Image;
class SceneObject;
class UiGroup;
}  // namespace hs

namespace hs::game {

class LevelRun : public hs::Component {
public:
    static inline LevelRun* Instance = nullptr;

    int32_t 关卡 = 0;
    关卡设定 设定;

    /// "第 5 关  目标 100M" on the screen during the game.
    hs::Ref<hs::Text> 关卡标签;
    /// The clear moment's view: inactive until a star is earned, then shown for a moment.
    hs::Ref<hs::SceneObject> 过关界面;
    hs::Ref<hs::UiGroup> 过关透明;
    hs::Ref<hs::Text> 过关文字;
    std::array<hs::Ref<hs::Image>, 3> 过关星星{};

    /// Stars earned in this game so far (0: the goal not reached yet).
    int 星级() const { return 星级_; }
    bool 已过关() const { return 星级_ > 0; }

    /// "第 5 关  目标 100M".
    std::string 标签文本() const;
    /// The level's part of the results (the game-over view and the history read it through
    /// GameResults::当前关卡结果 while this game's scene is up): its goal and the stars of the
    /// score so far.
    关卡结果 结果() const;

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void 庆祝(int stars);
    void 记录();
    static void 显示星星(const std::array<hs::Ref<hs::Image>, 3>& stars, int n);

    int 星级_ = 0;
    float 得分_ = 0;
    size_t housesSeen_ = 0;
    bool 回放_ = false;  ///< a replay: nothing it reaches counts
    bool ended_ = false;
};

}  // namespace hs::game
