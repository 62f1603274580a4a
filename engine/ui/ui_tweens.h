// Tween shortcuts for interface elements: group alpha, graphic colour and alpha, anchored
// position and size. Each tween's target is the component it drives, so DOTween::Kill(component)
// finds it and it ends quietly when the component is destroyed. Main thread only; any phase.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace hs {

class CanvasGroup;
class Graphic;
class RectTransform;

Tween DOFade(CanvasGroup* group, float to, float duration);
Tween DOColor(Graphic* graphic, Color to, float duration);
/// Tweens only the colour's alpha.
Tween DOFade(Graphic* graphic, float to, float duration);
Tween DOAnchorPos(RectTransform* rect, Vector2 to, float duration);
Tween DOAnchorPosX(RectTransform* rect, float to, float duration);
Tween DOAnchorPosY(RectTransform* rect, float to, float duration);
Tween DOSizeDelta(RectTransform* rect, Vector2 to, float duration);

}  // namespace hs
