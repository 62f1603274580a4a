// Tween shortcuts for interface elements: group alpha, graphic colour and alpha, anchored
// position and size. Each tween's target is the component it drives, so Tweens::Kill(component)
// finds it and it ends quietly when the component is destroyed. Main thread only; any phase.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace hs {

class UiGroup;
class Graphic;
class UiRect;

Tween TweenFade(UiGroup* group, float to, float duration);
Tween TweenColor(Graphic* graphic, Color to, float duration);
/// Tweens only the colour's alpha.
Tween TweenFade(Graphic* graphic, float to, float duration);
Tween TweenOffset(UiRect* rect, Vector2 to, float duration);
Tween TweenOffsetX(UiRect* rect, float to, float duration);
Tween TweenOffsetY(UiRect* rect, float to, float duration);
Tween TweenExtraSize(UiRect* rect, Vector2 to, float duration);

}  // namespace hs
