#include "game/LevelRun.h"

#include <algorithm>

#include "audio/AudioFile.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "game/HouseController.h"
#include "game/LevelProgress.h"

using namespace hs;
using namespace hs::audio;

namespace hs::game {

void LevelRun::OnCreate() {
    Instance = this;
    GameResults::当前关卡结果 = [] { return Instance ? std::optional<关卡结果>(Instance->结果()) : std::nullopt; };
}

void LevelRun::OnDestroy() {
    // Left during the game (the return arrow, a restart): the best height still counts.
    if (!ended_) 记录();
    if (过关界面) Tweens::Kill(过关界面->transform());
    if (过关透明) Tweens::Kill(过关透明.get());
    if (Instance == this) {
        Instance = nullptr;
        GameResults::当前关卡结果 = nullptr;
    }
}

std::string LevelRun::标签文本() const {
    return "第 " + std::to_string(关卡) + " 关  目标 " + 常规格式(设定.目标高度) + "M";
}

关卡结果 LevelRun::结果() const {
    关卡结果 r;
    r.关卡 = 关卡;
    r.目标 = "到达 " + 常规格式(设定.目标高度) + "M";
    // The view opens and the history records in the frame the game ends, maybe before this
    // run's own frame has seen the last score.
    r.星数 = 星级_;
    if (GameSystem* gs = GameSystem::Instance; gs && HouseController::Instance)
        r.星数 = std::max(r.星数, 设定.星级(gs->得分(), HouseController::Instance->完美总数));
    r.满星 = 3;
    return r;
}

void LevelRun::显示星星(const std::array<hs::Ref<Image>, 3>& stars, int n) {
    for (int i = 0; i < 3; ++i) {
        if (!stars[i]) continue;
        // Earned stars in gold, the others as dim outlines of themselves.
        stars[i]->color = i < n ? Color::white() : Color{0.25f, 0.22f, 0.2f, 0.55f};
    }
}

void LevelRun::OnStart() {
    if (关卡标签) 关卡标签->set_text(标签文本());
}

void LevelRun::OnFrame() {
    GameSystem* gs = GameSystem::Instance;
    HouseController* hc = HouseController::Instance;
    if (!gs || !hc || 关卡 <= 0 || ended_) return;
    if (!gs->计入纪录) 回放_ = true;
    if (gs->游戏Status == 游戏状态::进行中) {
        if (设定.提速 > 0 && hc->Houses.size() != housesSeen_ && Crane::Instance) {
            housesSeen_ = hc->Houses.size();
            const float sweep = 设定.摆动时长 * (1.0f - 设定.提速 * static_cast<float>(housesSeen_));
            Crane::Instance->单次动画时长 = std::max(设定.最短摆动时长, sweep);
        }
        得分_ = gs->得分();
        const int stars = 设定.星级(得分_, hc->完美总数);
        if (stars > 星级_) {
            星级_ = stars;
            庆祝(stars);
            记录();
        }
    } else if (gs->游戏Status == 游戏状态::游戏结束) {
        ended_ = true;
        得分_ = gs->得分();
        星级_ = 结果().星数;
        记录();
    }
}

void LevelRun::记录() {
    // A replay shows a level played before; it clears nothing (noted while the game system is
    // there: the level may be left after it has gone).
    if (GameSystem::Instance && !GameSystem::Instance->计入纪录) 回放_ = true;
    if (关卡 <= 0 || 回放_) return;
    关卡进度::Instance().记录成绩(关卡, 得分_, 星级_);
}

void LevelRun::庆祝(int stars) {
    Log::Info("第 " + std::to_string(关卡) + " 关: " + std::to_string(stars) + " 星");
    if (stars == 1) AudioFile::游戏胜利音效();
    else AudioFile::完美落地音效(6);
    if (!过关界面) return;
    static const char* const texts[] = {"", "过关!", "二星!", "三星!"};
    if (过关文字) 过关文字->set_text(texts[std::clamp(stars, 1, 3)]);
    显示星星(过关星星, stars);
    Transform* t = 过关界面->transform();
    Tweens::Kill(t);
    if (过关透明) Tweens::Kill(过关透明.get());
    过关界面->SetActive(true);
    t->set_localScale({0.4f, 0.4f, 0.4f});
    TweenScale(t, 1.0f, 0.35f).Curve(Ease::OutBack);
    if (过关透明) {
        过关透明->alpha = 1;
        Ref<SceneObject> view(过关界面);
        TweenFade(过关透明.get(), 0.0f, 0.5f).Delay(2.0f).OnDone([view] {
            if (view) view->SetActive(false);
        });
    }
}

}  // namespace hs::game
