#include "game/GameSystem.h"

#include <charconv>

#include "audio/AudioFile.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pressable.h"
#include "game/Crane.h"
#include "game/GameEffects.h"
#include "game/GameResults.h"
#include "game/HouseController.h"
#include "game/SimpleNumberRoller.h"
#include "persistence/Settings.h"
#include "shell/Global.h"
#include "util/FloatExtensions.h"

using namespace hs;
using namespace hs::util;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::audio;

namespace hs::game {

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

std::string GameSystem::高度文本(float h) { return "高度  " + 常规格式(h) + "M"; }

namespace {
// The best height of the settings record (written only by 提高记录); 0 without one.
float Best() { return Settings::Read().最高记录; }
}  // namespace

std::string GameSystem::最高str() { return "最高  " + 常规格式(Best()) + "M"; }

void GameSystem::游戏开始() {
    开局纪录_ = Best();
    if (Crane::Instance) Crane::Instance->吊起房子();
    游戏Status = 游戏状态::进行中;
}

void GameSystem::游戏结束(const char* reason) {
    if (游戏Status == 游戏状态::游戏结束) return;
    游戏Status = 游戏状态::游戏结束;
    结束原因 = reason ? reason : "";
    Log::Error("游戏结束!");
    // The score is final: a roll still running would count the houses that fall now, and the
    // counter ends on the height the tower held (a house that had not stayed adds nothing).
    if (高度text) {
        高度text->Stop();
        高度text->Set(高度文本(得分_));
    }
    显示高度_ = 得分_;
    if (游戏结束界面) 游戏结束界面->SetActive(true);
    AudioFile::停止音乐();
    AudioFile::游戏失败音效();
    if (GameEffects::Instance) GameEffects::Instance->游戏结束();
    // Kept before the view reads it: the history the menu shows next holds this game (a replay is
    // not a game played, and goes in no record).
    if (计入纪录) GameResults::记录本局();
    if (结束回调) 结束回调();
}

void GameSystem::返回大厅() { Global::加载主场景(); }

void GameSystem::高度变化() {
    // A house still falling at the end may come to rest, but the score is already final.
    if (游戏Status == 游戏状态::游戏结束) return;
    if (高度text) {
        高度text->RollTo(当前高度(), [this](float) { return 显示(当前高度()); });
    } else {
        显示高度_ = 当前高度();
    }
    // A landing alone raises no record: the house may still slide off. The record follows once it
    // has stayed (房子站稳).
}

float GameSystem::站稳高度() const {
    HouseController* hc = HouseController::Instance;
    return FloatExtensions::Round((hc ? hc->获取最高站稳房子Y() : 0.0f) * 10.0f, 1);
}

void GameSystem::房子站稳() {
    if (游戏Status == 游戏状态::游戏结束) return;
    const float h = 站稳高度();
    if (h > 得分_) 得分_ = h;
    if (h > Best() && 计入纪录) 提高记录(h);
}

std::string GameSystem::显示(float h) {
    显示高度_ = h;
    // The tower may settle a little higher than at first contact; once the houses that hold the
    // height have stayed, the best height shown beside the counter does not lag behind it.
    房子站稳();
    return 高度文本(h);
}

void GameSystem::提高记录(float h) {
    // A scene without the settings record is a set-up fault (said once); the game plays on unsaved.
    const ::SettingData* s = Settings::Require();
    if (!s || !(h > s->最高记录)) return;
    // Raised and written at once, while the game goes on.
    Settings::ChangeAndSave([h](::SettingData& d) { d.最高记录 = h; });
    新纪录_ = true;
}

}  // namespace hs::game
