#include "game/Wind.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/Crane.h"
#include "game/House.h"
#include "game/HouseController.h"

using namespace hs;

namespace hs::game {

void Wind::OnCreate() {
    Instance = this;
    // One draw of the shared generator, while the scene is built (before any frame draws from it),
    // seeds the wind's own: the same seed, the same wind.
    rng_.seed(static_cast<uint32_t>(Random::Range(0, INT_MAX)));
}

void Wind::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

int Wind::风级(float newtons) {
    const float f = std::fabs(newtons);
    if (f < 0.05f) return 0;
    return std::clamp(static_cast<int>(std::ceil(f / 0.4f)), 1, 5);
}

void Wind::NewDrop() {
    // The first house, the foundation, goes down with the first tap, at the middle of a swing not
    // yet begun: no one could allow for the wind there, so it falls in calm air.
    calm_ = !HouseController::Instance || HouseController::Instance->Houses.empty();
    std::uniform_real_distribution<float> strength(0.6f, 1.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float s = 风力 * strength(rng_);
    const float sign = 风向随机 && unit(rng_) < 0.5f ? -1.0f : 1.0f;
    steady_ = calm_ ? 0.0f : s * sign;
}

void Wind::OnStep() {
    Crane* crane = Crane::Instance;
    if (crane && crane->吊起的房子 && crane->吊起的房子.get() != house_.get()) {
        house_ = crane->吊起的房子;
        NewDrop();
    }
    if (阵风 > 0) {
        if (Time::stepNow >= nextGustAt_) {
            std::uniform_real_distribution<float> gust(-阵风, 阵风);
            std::uniform_real_distribution<float> hold(0.2f, 0.5f);
            gustTarget_ = gust(rng_);
            nextGustAt_ = Time::stepNow + hold(rng_);
        }
        // Gusts swell and fade over about a tenth of a second rather than jumping.
        gust_ += (gustTarget_ - gust_) * std::min(1.0f, Time::step / 0.12f);
        if (calm_) gust_ = 0;
    }
    House* h = house_.get();
    if (h && !h->被吊起 && !h->已落地 && h->Body) h->Body->Push({合力(), 0});
}

void WindSock::OnFrame() {
    Wind* w = Wind::Instance;
    if (!w || !风袋) return;
    const float most = std::max(0.01f, w->风力 + w->阵风);
    const float push = w->合力();
    // Calm, the sock hangs down the pole; at the strongest wind it streams out level.
    const float strength = std::clamp(std::fabs(push) / most, 0.0f, 1.0f);
    const float target = -75.0f * (1.0f - strength);
    angle_ += (target - angle_) * std::min(1.0f, Time::delta * 6.0f);
    const float dir = (push < 0 || (push == 0 && w->本次风力() < 0)) ? -1.0f : 1.0f;
    风袋->set_localScale({dir, 1, 1});
    风袋->set_localRotation(Quaternion::FromEuler(0, 0, angle_ * dir));
    if (文字 && w->本次风力() != shownSteady_) {
        shownSteady_ = w->本次风力();
        const int level = Wind::风级(shownSteady_);
        文字->set_text(level == 0 ? "无风" : "风力 " + std::to_string(level) + "级 " + (shownSteady_ < 0 ? "←" : "→"));
    }
}

}  // namespace hs::game
