/*
 * Creates houses from a template, lists them as they land and keeps the perfect combo. 生成房子 links
 * a new house to the last landed one. When that house lands, 房子落地 lists it and has the crane lift
 * the next; its verdict arrives later through 房子堆叠, which extends the combo or ends it. The height
 * queries read the same list and skip houses that are gone.
 */
#include "game/HouseController.h"

#include <algorithm>
#include <limits>

#include "audio/AudioFile.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"
#include "game/Crane.h"
#include "game/GameEffects.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/Perfect.h"

using namespace hs;
using namespace hs::audio;

namespace hs::game {

void HouseController::OnCreate() { Instance = this; }

void HouseController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Houses grows at landing and not here, so the number in the name is the count of houses landed so
// far: the first is House_0 and has no predecessor.
House* HouseController::生成房子() {
    if (!房子预制体) return nullptr;
    House* last = Houses.empty() ? nullptr : Houses.back().get();
    SceneObject* go = Spawn(*房子预制体, transform());
    go->set_name("House_" + std::to_string(Houses.size()));
    House* house = go->Get<House>();
    if (house) house->上级房子 = hs::Ref(last);
    return house;
}

float HouseController::获取最高落地房子Y() const {
    if (Houses.empty()) return 0;
    // Starting from minus infinity keeps negative heights right: houses at -3 and -5 give -3, not
    // 0.
    float best = -std::numeric_limits<float>::infinity();
    bool any = false;
    for (const Ref<House>& h : Houses) {
        if (!h || !h->已落地) continue;
        best = std::max(best, h->transform()->position().y);
        any = true;
    }
    return any ? best : 0.0f;
}

float HouseController::获取最高站稳房子Y() const {
    float best = -std::numeric_limits<float>::infinity();
    for (const Ref<House>& h : Houses)
        if (h && h->已落地 && h->已站稳) best = std::max(best, h->transform()->position().y);
    return best == -std::numeric_limits<float>::infinity() ? 0.0f : best;
}

float HouseController::获取房子密集点() const {
    double sum = 0;
    int n = 0;
    for (const Ref<House>& h : Houses) {
        if (!h || !h->已落地) continue;
        sum += h->transform()->position().y;
        ++n;
    }
    return n > 0 ? static_cast<float>(sum / n) : 0.0f;
}

void HouseController::房子落地(House* house) {
    // Listed before the crane is called, so a house spawned from there gets this one as its
    // predecessor.
    Houses.emplace_back(house);
    if (Crane::Instance) Crane::Instance->吊起房子();
    if (GameSystem::Instance) GameSystem::Instance->高度变化();
}

void HouseController::房子堆叠(Vector3 posi, bool 完美) {
    // A verdict that comes after the end changes nothing and shows no praise over the
    // game-over view: the score is final.
    if (GameSystem::Instance && GameSystem::Instance->游戏Status == 游戏状态::游戏结束) return;
    // Perfect, perfect, miss, perfect leaves 完美次数 at 1, 完美总数 at 3 and 最高连击 at 2.
    if (完美) {
        完美次数 += 1;
        完美总数 += 1;
        最高连击 = std::max(最高连击, 完美次数);
        完美堆叠(posi);
    } else {
        连击清零(false);
    }
}

void HouseController::连击清零(bool byWaiting) {
    // Kept before the reset, since the cue needs the length of the lost combo; a combo of 0 gives
    // no cue.
    const int lost = 完美次数;
    完美次数 = 0;
    // After the end the crane swings on and drops the combo, but there is no game to lose.
    const bool playing = !GameSystem::Instance || GameSystem::Instance->正常();
    if (lost > 0 && playing && GameEffects::Instance) GameEffects::Instance->连击中断(lost, byWaiting);
}

std::string HouseController::夸奖文本(int count) {
    static const char* const texts[] = {"完美!", "顶呱呱!", "太会堆了!", "稳如老狗!", "建筑大师!", "牛逼!"};
    // The text stops at the sixth but the number goes on: a count of 8 gives "牛逼! X8".
    const int n = std::clamp(count, 1, 6);
    std::string s = texts[n - 1];
    if (count >= 2) s += " X" + std::to_string(count);
    return s;
}

// Expects 完美次数 to include this landing already, as the effect, the praise and the sound all read
// it.
void HouseController::完美堆叠(Vector3 posi) {
    if (GameEffects::Instance) GameEffects::Instance->完美(posi, 完美次数);
    if (完美预制体) {
        SceneObject* go = Spawn(*完美预制体, transform());
        go->transform()->set_position(posi);
        if (Text* text = go->Get<Text>()) text->set_text(夸奖文本(完美次数));
    }
    AudioFile::完美落地音效(完美音效序号(完美次数));
    if (Crane::Instance) Crane::Instance->完美重置 = 0;
}

}  // namespace hs::game
