#include "toolkit/FitInParent.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"

using namespace hs;

namespace hs::toolkit {

void FitInParent::OnLateFrame() {
    auto* rt = dynamic_cast<UiRect*>(transform());
    UiRect* parent = rt ? rt->parentUiRect() : nullptr;
    if (!parent) return;
    const Rect own = rt->rect();
    const Rect room = parent->rect();
    if (own.width <= 0 || own.height <= 0) return;
    // The pivot's place in the parent, from the anchors (the window's slide moves only x).
    const Vector2 a = rt->minAnchor();
    const float pivotY = room.y + room.height * a.y + rt->offset().y;
    const float above = (room.y + room.height - margin) - pivotY;  // room above the pivot
    const float below = pivotY - (room.y + margin);                // room below it
    const float needAbove = own.height * (1 - rt->pivot().y);
    const float needBelow = own.height * rt->pivot().y;
    float s = 1;
    if (needAbove > 0) s = std::min(s, above / needAbove);
    if (needBelow > 0) s = std::min(s, below / needBelow);
    s = std::clamp(s, 0.1f, 1.0f);
    if (rt->localScale().x != s) rt->set_localScale({s, s, 1});
}

}  // namespace hs::toolkit
