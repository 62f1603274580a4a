// Tween shortcuts on a Transform: position, rotation, scale and their punches. Each tween's target
// is the transform, so KillTweens(t) or Tweens::Kill(t) finds it and it ends quietly with its object.
// Main thread only; any phase.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace hs {

class Transform;

enum class TurnMode {
    Shortest,  ///< the shorter way round on each axis (never more than 180 degrees)
    Exact,     ///< exactly from the current angles to the given ones, full turns included
};

Tween TweenMove(Transform* t, Vector3 to, float duration);
Tween TweenLocalMove(Transform* t, Vector3 to, float duration);
Tween TweenLocalX(Transform* t, float to, float duration);
Tween TweenLocalY(Transform* t, float to, float duration);
Tween TweenScale(Transform* t, Vector3 to, float duration);
Tween TweenScale(Transform* t, float to, float duration);
/// Euler angles in degrees, of the world rotation (TweenTurn) or the local one (TweenLocalTurn).
Tween TweenTurn(Transform* t, Vector3 euler, float duration, TurnMode mode = TurnMode::Shortest);
Tween TweenLocalTurn(Transform* t, Vector3 euler, float duration, TurnMode mode = TurnMode::Shortest);
/// Punches of the local scale, local position and local Euler angles (see Tweens::Punch).
Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween PunchTurn(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
/// Kills the tweens targeting `t`; returns how many.
int KillTweens(Transform* t, bool complete = false);

}  // namespace hs
