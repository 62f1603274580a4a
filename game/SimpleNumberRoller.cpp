/*
 * Runs each roll as a tween owned by the component, so a new roll, a stop and destruction all
 * cancel it through the same Tweens::Kill(this).
 */
#include "game/SimpleNumberRoller.h"

#include "engine/tween/tween.h"
#include "engine/ui/text.h"

using namespace hs;

namespace hs::game {

void SimpleNumberRoller::OnCreate() {
    if (!targetText) targetText = hs::Ref(Get<Text>());
}

void SimpleNumberRoller::OnDestroy() { Tweens::Kill(this); }

void SimpleNumberRoller::RollTo(float targetValue, std::function<std::string(float)> fun) {
    Tweens::Kill(this);
    Ref<SimpleNumberRoller> self(this);
    // These two lambdas hold a bare this, so the kill in OnDestroy must end the tween before the
    // object goes.
    Tweens::To([this] { return currentValue_; }, [this](float v) { currentValue_ = v; }, targetValue, animationDuration)
        .Curve(Ease::OutQuad)
        .Owner(this)
        .OnTick([self, fun] {
            if (!self || !fun) return;
            self->Set(fun(self->currentValue_));
        });
}

void SimpleNumberRoller::Stop() { Tweens::Kill(this); }

void SimpleNumberRoller::Set(const std::string& str) {
    if (targetText) targetText->set_text(str);
}

}  // namespace hs::game
