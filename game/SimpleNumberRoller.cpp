#include "game/SimpleNumberRoller.h"

#include "engine/tween/tween.h"
#include "engine/ui/text.h"

using namespace hs;

void SimpleNumberRoller::Awake() {
    if (!targetText) targetText = GetComponent<Text>();
}

void SimpleNumberRoller::OnDestroy() { DOTween::Kill(this); }

void SimpleNumberRoller::RollTo(float targetValue, std::function<std::string(float)> fun) {
    DOTween::Kill(this);
    Ref<SimpleNumberRoller> self(this);
    DOTween::To([this] { return currentValue_; }, [this](float v) { currentValue_ = v; }, targetValue,
                animationDuration)
        .SetEase(Ease::OutQuad)
        .SetTarget(this)
        .OnUpdate([self, fun] {
            if (!self || !fun) return;
            self->Set(fun(self->currentValue_));
        });
}

void SimpleNumberRoller::Set(const std::string& str) {
    if (targetText) targetText->set_text(str);
}
