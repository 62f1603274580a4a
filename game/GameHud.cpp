#include "game/GameHud.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/Crane.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "persistence/Settings.h"
#include "shell/TouchSystem.h"

using namespace hs;

void DropHint::OnStart() {
    if (已提示) sceneObject()->SetActive(false);
}

void DropHint::OnFrame() {
    if (Crane::Instance && Crane::Instance->吊机摆动()) {
        已提示 = true;
        sceneObject()->SetActive(false);
    }
}

bool ReadyButton::ready() const { return Time::realNow >= readyAt; }

void ReadyButton::OnPointerClick(PointerEvent& e) {
    // clickTime is the real time of the press that this release ends.
    if (e.clickTime < readyAt) return;
    Button::OnPointerClick(e);
}

void GameOverView::OnActivate() {
    if (再来一次) 再来一次->readyAt = Time::realNow + 静候时间;
    if (返回大厅) 返回大厅->readyAt = Time::realNow + 静候时间;
    GameSystem* gs = GameSystem::Instance;
    if (!gs) return;
    if (高度) 高度->set_text(GameSystem::高度文本(gs->得分()));
    if (最高) 最高->set_text(GameSystem::最高str());
    if (新纪录) 新纪录->sceneObject()->SetActive(gs->新纪录());
}

void GameOverView::OnFrame() {
    if (!再来一次 || !再来一次->ready() || !再来一次->IsInteractable()) return;
    if (Input::KeyPressed(Key::Enter) || Input::KeyPressed(Key::KeypadEnter) || Input::KeyPressed(Key::Space)) {
        再来一次->onClick.Invoke();
    }
}

void BestHeightLabel::OnStart() {
    if (!text) text = Get<Text>();
}

void BestHeightLabel::OnLateFrame() {
    const float best = Settings::Read().最高记录;
    if (!text || shown_ == best) return;
    shown_ = best;
    text->set_text(GameSystem::最高str());
}

void GameKeys::OnFrame() {
    const bool paused = GamePause::Instance && GamePause::Instance->停住();
    const bool over = GameSystem::Instance && GameSystem::Instance->游戏Status == 游戏状态::游戏结束;
    if (!paused && !over && (Input::KeyPressed(Key::Space) || Input::KeyPressed(Key::Enter) ||
                    Input::KeyPressed(Key::KeypadEnter))) {
        if (TouchSystem::Instance) TouchSystem::Instance->触发单击();
    }
    if (Input::KeyPressed(Key::R) && restart) restart();
    if (Input::KeyPressed(Key::Q) && quit) quit();
}
