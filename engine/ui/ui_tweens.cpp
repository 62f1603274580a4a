/*
 * Builds tweens that each drive one property of an interface component. Every function gives
 * Tweens::To a lambda that reads the property, one that writes it, the end value and the duration,
 * then makes the component the tween's owner. Group and graphic values are written straight to
 * their fields, while position and size go through UiRect's setters.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace hs {

// The getters and setters may hold raw pointers: a tween with a target stops before touching a
// destroyed one.

Tween TweenFade(UiGroup* g, float to, float duration) {
    return Tweens::To([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration).Owner(g);
}

Tween TweenColor(Graphic* g, Color to, float duration) {
    return Tweens::To([g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration).Owner(g);
}

Tween TweenFade(Graphic* g, float to, float duration) {
    return Tweens::To([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration).Owner(g);
}

Tween TweenOffset(UiRect* r, Vector2 to, float duration) {
    return Tweens::To([r] { return r->offset(); }, [r](Vector2 p) { r->set_offset(p); }, to, duration).Owner(r);
}

Tween TweenOffsetX(UiRect* r, float to, float duration) {
    return Tweens::To([r] { return r->offset().x; },
                      [r](float x) {
                          // Takes y afresh at each write, so an X and a Y tween can run on one
                          // rectangle together without undoing each other.
                          r->set_offset({x, r->offset().y});
                      },
                      to, duration)
        .Owner(r);
}

Tween TweenOffsetY(UiRect* r, float to, float duration) {
    return Tweens::To([r] { return r->offset().y; },
                      [r](float y) {
                          r->set_offset({r->offset().x, y});
                      },
                      to, duration)
        .Owner(r);
}

Tween TweenExtraSize(UiRect* r, Vector2 to, float duration) {
    return Tweens::To([r] { return r->extraSize(); }, [r](Vector2 s) { r->set_extraSize(s); }, to, duration).Owner(r);
}

}  // namespace hs
