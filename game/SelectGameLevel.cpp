#include "game/SelectGameLevel.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/layout.h"
#include "game/MainScene.h"
#include "persistence/PlayersDataController.h"
#include "ui/EffectButton.h"
#include "ui/Panel.h"
#include "util/scene/SceneObjectExtensions.h"

void SelectGameLevel::OnStart() { 创建(); }

void SelectGameLevel::创建() {
    if (!Grid || !预制体) {
        hs::Log::Warning("SelectGameLevel: no grid or no level-button template; no level buttons", this);
        return;
    }
    hs::Transform* grid = Grid->transform();
    // Destroyed at the frame's end: gone before anything draws or is clicked.
    std::vector<hs::SceneObject*> old;
    for (auto& child : grid->sceneObject()->children()) old.push_back(child.get());
    for (hs::SceneObject* c : old) hs::Destroy(c);
    hs::SceneObjectExtensions::批量创建<UI_Button>(*预制体, grid, 关卡数量, [this](UI_Button* button, int i) {
        if (!button) return;
        button->SetTextStr(std::to_string(i + 1));
        button->ClickFun = [this, i] { 开始游戏(i); };
    });
}

void SelectGameLevel::开始游戏(int32_t i) {
    hs::Log::Info(std::to_string(i), this);
    // Written directly: choosing a level is not a change to save.
    if (PlayersDataController::Instance) PlayersDataController::Instance->PlayersSaveData.当前关卡 = i;
    if (MainScene::Instance) MainScene::Instance->开始游戏();
}
