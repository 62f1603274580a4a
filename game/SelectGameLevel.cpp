/*
 * Builds the level menu once at start and turns a click into a started game. The progress
 * singleton supplies each button's lock, stars and ring while the buttons are made, so a view
 * keeps that look until it is told otherwise. A click asks the progress again before anything is
 * stored or started. Button indices and the player record count from 0, while progress and the
 * chosen level count from 1.
 */
#include "game/SelectGameLevel.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/LevelProgress.h"
#include "game/Levels.h"
#include "game/MainScene.h"
#include "persistence/PlayersDataController.h"
#include "toolkit/EffectButton.h"
#include "toolkit/Panel.h"
#include "toolkit/Tip.h"
#include "util/scene/SceneObjectExtensions.h"

using namespace hs::persistence;
using namespace hs::toolkit;

namespace hs::game {

// Keeps the three values for the getters, then applies them to whichever parts are set; a template
// may leave out any of them.
void LevelButtonView::显示(状态 state, int stars, bool next) {
    state_ = state;
    stars_ = stars;
    next_ = next;
    const bool locked = state == 状态::未解锁;
    if (底图)
        底图->sprite = hs::Resources::Load<hs::Sprite>(locked ? "Sprite/UI/level_locked" : "Sprite/UI/level_open");
    // The lock takes the number's place.
    if (数字) 数字->sceneObject()->SetActive(!locked);
    // A cleared level shows all three stars, the unearned ones dimmed: with 2 stars, indices 0 and
    // 1 are white and index 2 is dark and translucent.
    for (int i = 0; i < 3; ++i) {
        if (!星星[i]) continue;
        星星[i]->sceneObject()->SetActive(state == 状态::已通过);
        星星[i]->color = i < stars ? hs::Color::white() : hs::Color{0.15f, 0.12f, 0.1f, 0.45f};
    }
    // A ring that stands still: the menu stays a still screen, which the loop lets sleep.
    if (光圈) 光圈->sceneObject()->SetActive(next);
}

void SelectGameLevel::OnStart() {
    创建();
    // A damaged progress file was set aside on loading: say so once.
    关卡进度& progress = 关卡进度::Instance();
    if (!progress.提示.empty()) {
        if (TipController::Instance) TipController::Instance->提示(progress.提示, 5);
        progress.提示.clear();
    }
}

void SelectGameLevel::创建() {
    // Returning here leaves the grid's placed children untouched.
    if (!Grid || !预制体) {
        hs::Log::Warning("SelectGameLevel: no grid or no level-button template; no level buttons", this);
        return;
    }
    hs::Transform* grid = Grid->transform();
    // Destroyed at the frame's end: gone before anything draws or is clicked.
    std::vector<hs::SceneObject*> old;
    // The pointers are copied first, so destroying does not depend on the child list staying
    // unchanged.
    for (auto& child : grid->sceneObject()->children()) old.push_back(child.get());
    for (hs::SceneObject* c : old) hs::Destroy(c);
    const 关卡进度& progress = 关卡进度::Instance();
    const int32_t next = progress.下一关();
    hs::util::SceneObjectExtensions::批量创建<UI_Button>(
        *预制体, grid, 关卡数量, [this, &progress, next](UI_Button* button, int i) {
            if (!button) return;
            button->SetTextStr(std::to_string(i + 1));
            // Locked buttons get this handler too; the refusal happens in the handler.
            button->ClickFun = [this, i] { 开始游戏(i); };
            if (auto* view = button->sceneObject()->Get<LevelButtonView>()) {
                const int32_t level = i + 1;
                // The lock is tested first, so a locked level never shows as cleared.
                const auto state = !progress.已解锁(level) ? LevelButtonView::状态::未解锁
                    : progress.已通过(level)               ? LevelButtonView::状态::已通过
                                                           : LevelButtonView::状态::可玩;
                // No button gets a ring when the next level is itself already cleared.
                view->显示(state, progress.星级(level), level == next && !progress.已通过(level));
            }
        });
}

void SelectGameLevel::开始游戏(int32_t i) {
    const int32_t level = i + 1;
    if (!关卡进度::Instance().已解锁(level)) {
        const std::string why =
            "第 " + std::to_string(level) + " 关未解锁：先通过第 " + std::to_string(level - 1) + " 关";
        hs::Log::Info(why, this);
        if (TipController::Instance) TipController::Instance->提示(why, 2);
        return;
    }
    hs::Log::Info(std::to_string(i), this);
    // Written directly: choosing a level is not a change to save.
    if (PlayersDataController::Instance) PlayersDataController::Instance->PlayersSaveData.当前关卡 = i;
    // With i = 4 the record above holds 4 and this holds 5; both are set before the game starts.
    关卡选择::待玩关卡 = level;
    if (MainScene::Instance) MainScene::Instance->开始游戏();
}

}  // namespace hs::game
