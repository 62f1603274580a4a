#include "game/GameHud.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/Crane.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "persistence/SettingData.h"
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

void GameOverView::OnActivate() {
    GameSystem* gs = GameSystem::Instance;
    if (!gs) return;
    if (高度) 高度->set_text(gs->高度str());
    if (最高) 最高->set_text(GameSystem::最高str());
}

void BestHeightLabel::OnStart() {
    if (!text) text = Get<Text>();
}

void BestHeightLabel::OnFrame() {
    const SettingData* s = GameSystem::SettingData();
    const float best = s ? s->最高记录 : 0;
    if (!text || shown_ == best) return;
    shown_ = best;
    text->set_text(GameSystem::最高str());
}

void GameKeys::OnFrame() {
    const bool paused = GamePause::Instance && GamePause::Instance->paused();
    if (!paused && (Input::KeyPressed(Key::Space) || Input::KeyPressed(Key::Enter) ||
                    Input::KeyPressed(Key::KeypadEnter))) {
        if (TouchSystem::Instance) TouchSystem::Instance->触发单击();
    }
    if (Input::KeyPressed(Key::R) && restart) restart();
    if (Input::KeyPressed(Key::Q) && quit) quit();
}
