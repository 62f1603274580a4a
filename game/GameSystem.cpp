#include "game/GameSystem.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pressable.h"
#include "game/Crane.h"
#include "game/HouseController.h"
#include "game/SimpleNumberRoller.h"
#include "persistence/PlayersDataController.h"
#include "util/FloatExtensions.h"

using namespace hs;

std::string 常规格式(float v) {
    if (v == 0) return "0";  // also -0
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void GameSystem::OnCreate() { Instance = this; }

void GameSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameSystem::OnStart() {
    if (返回按钮) {
        返回按钮->onClick.Add([this] { 返回大厅(); });
    }
    游戏开始();
}

float GameSystem::当前高度() const {
    HouseController* hc = HouseController::Instance;
    float y = hc ? hc->获取最高落地房子Y() : 0.0f;
    return FloatExtensions::Round(y * 10.0f, 1);
}

std::string GameSystem::高度str() const { return "高度  " + 常规格式(当前高度()) + "M"; }

::SettingData* GameSystem::SettingData() {
    return PlayersDataController::Instance ? &PlayersDataController::Instance->SettingData : nullptr;
}

std::string GameSystem::最高str() {
    ::SettingData* s = SettingData();
    return "最高  " + 常规格式(s ? s->最高记录 : 0) + "M";
}

void GameSystem::游戏开始() {
    if (Crane::Instance) Crane::Instance->吊起房子();
    游戏Status = 游戏状态::进行中;
}

void GameSystem::游戏结束(const char* reason) {
    if (游戏Status == 游戏状态::游戏结束) return;
    游戏Status = 游戏状态::游戏结束;
    结束原因 = reason ? reason : "";
    Log::Error("游戏结束!");
    if (游戏结束界面) 游戏结束界面->SetActive(true);
    if (结束回调) 结束回调();
}

void GameSystem::返回大厅() {
    // The lobby scene arrives with the menu; until then the button pauses the game, which
    // offers to resume or to start over.
    if (返回回调) 返回回调();
}

void GameSystem::高度变化() {
    if (高度text) {
        高度text->RollTo(当前高度(), [this](float) { return 高度str(); });
    }
    ::SettingData* s = SettingData();
    if (!s) {
        // A scene without the save-slot controller is a set-up fault; the game plays on unsaved.
        static bool said = false;
        if (!said) Log::Warning("GameSystem: no PlayersDataController, so the best height is not kept");
        said = true;
        return;
    }
    // Raised and written at once, while the game goes on.
    if (当前高度() > s->最高记录) s->数据改变存档([this](::SettingData& d) { d.最高记录 = 当前高度(); });
}
