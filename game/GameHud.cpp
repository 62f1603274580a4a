#include "game/GameHud.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/Crane.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "shell/TouchSystem.h"

using namespace hs;

void DropHint::Start() {
    if (已提示) gameObject()->SetActive(false);
}

void DropHint::Update() {
    if (Crane::Instance && Crane::Instance->吊机摆动()) {
        已提示 = true;
        gameObject()->SetActive(false);
    }
}

void GameOverView::OnEnable() {
    GameSystem* gs = GameSystem::Instance;
    if (!gs) return;
    if (高度) 高度->set_text(gs->高度str());
    if (最高) 最高->set_text(GameSystem::最高str());
}

void BestHeightLabel::Start() {
    if (!text) text = GetComponent<Text>();
}

void BestHeightLabel::Update() {
    if (!text || shown_ == GameSystem::最高记录) return;
    shown_ = GameSystem::最高记录;
    text->set_text(GameSystem::最高str());
}

void GameKeys::Update() {
    const bool paused = GamePause::Instance && GamePause::Instance->paused();
    if (!paused && (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return) ||
                    Input::GetKeyDown(KeyCode::KeypadEnter))) {
        if (TouchSystem::Instance) TouchSystem::Instance->触发单击();
    }
    if (Input::GetKeyDown(KeyCode::R) && restart) restart();
    if (Input::GetKeyDown(KeyCode::Q) && quit) quit();
}
