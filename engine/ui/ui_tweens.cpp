#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace hs {

// The getters and setters may hold raw pointers: a tween with a target stops before touching a
// destroyed one.

Tween DOFade(CanvasGroup* g, float to, float duration) {
    return DOTween::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration).SetTarget(g);
}

Tween DOColor(Graphic* g, Color to, float duration) {
    return DOTween::To([g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration).SetTarget(g);
}

Tween DOFade(Graphic* g, float to, float duration) {
    return DOTween::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration).SetTarget(g);
}

Tween DOAnchorPos(RectTransform* r, Vector2 to, float duration) {
    return DOTween::To([r] { return r->anchoredPosition(); }, [r](Vector2 p) { r->set_anchoredPosition(p); }, to,
                       duration)
        .SetTarget(r);
}

Tween DOAnchorPosX(RectTransform* r, float to, float duration) {
    return DOTween::To([r] { return r->anchoredPosition().x; },
                       [r](float x) { r->set_anchoredPosition({x, r->anchoredPosition().y}); }, to, duration)
        .SetTarget(r);
}

Tween DOAnchorPosY(RectTransform* r, float to, float duration) {
    return DOTween::To([r] { return r->anchoredPosition().y; },
                       [r](float y) { r->set_anchoredPosition({r->anchoredPosition().x, y}); }, to, duration)
        .SetTarget(r);
}

Tween DOSizeDelta(RectTransform* r, Vector2 to, float duration) {
    return DOTween::To([r] { return r->sizeDelta(); }, [r](Vector2 s) { r->set_sizeDelta(s); }, to, duration)
        .SetTarget(r);
}

}  // namespace hs
