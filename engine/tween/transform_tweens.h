// Tween shortcuts on a Transform: position, rotation, scale and their punches. Each tween's target
// is the transform, so DOKill(t) or DOTween::Kill(t) finds it and it ends quietly with its object.
// Main thread only; any phase.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace hs {

class Transform;

enum class RotateMode {
    Fast,           ///< the shorter way round on each axis (never more than 180 degrees)
    FastBeyond360,  ///< exactly from the current angles to the given ones, full turns included
};

Tween DOMove(Transform* t, Vector3 to, float duration);
Tween DOLocalMove(Transform* t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOScale(Transform* t, Vector3 to, float duration);
Tween DOScale(Transform* t, float to, float duration);
/// Euler angles in degrees, of the world rotation (DORotate) or the local one (DOLocalRotate).
Tween DORotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
/// Punches of the local scale, local position and local Euler angles (see DOTween::Punch).
Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Kills the tweens targeting `t`; returns how many.
int DOKill(Transform* t, bool complete = false);

}  // namespace hs
