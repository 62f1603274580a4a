/*
 * Enables the machine before setting its time and speed, and ignores null; Play sets the speed on
 * each call, which ends the freeze left by ToTest.
 */
#include "util/scene/AnimationExtensions.h"

#include "engine/fx/animation_states.h"

namespace hs::util {

void AnimationExtensions::Play(AnimationStateMachine* self, bool reverse) {
    if (!self) return;
    self->set_enabled(true);
    self->SetNormalizedTime(reverse ? 1 : 0);
    self->speed = reverse ? -1.f : 1.f;
}

void AnimationExtensions::ToTest(AnimationStateMachine* self, float normalizedTime) {
    if (!self) return;
    self->set_enabled(true);
    self->speed = 0;
    self->SetNormalizedTime(normalizedTime);
}

}  // namespace hs::util
