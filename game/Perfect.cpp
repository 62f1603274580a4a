#include "game/Perfect.h"

#include <algorithm>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

using namespace hs;

namespace hs::game {

namespace {
constexpr float kGrowth = 2;  // the praise grows to twice its size
}

void Perfect::OnCreate() {
    if (!Text) Text = hs::Ref(Get<hs::Text>());
    if (!Text) return;
    // Rasterised once at the size it grows to, then only scaled.
    const float startScale = std::max(Text->transform()->localScale().x, 1e-3f);
    Text->rasterScale = Text->ScreenPixelsPerUnit() / startScale * kGrowth;
}

void Perfect::OnStart() {
    if (!Text) Text = hs::Ref(Get<hs::Text>());
    if (!Text) return;
    Transform* tf = Text->transform();
    hs::Text* text = Text.get();
    SceneObject* popup = sceneObject();
    Ref<SceneObject> popupRef(popup);
    // Both animations run together; the popup goes when the longer (equal) one is done.
    auto remaining = std::make_shared<int>(2);
    auto done = [popupRef, remaining] {
        if (--*remaining == 0 && popupRef) Destroy(popupRef.get());
    };
    Tweens::To([tf] { return tf->localScale(); }, [tf](Vector3 s) { tf->set_localScale(s); },
               Vector3{kGrowth, kGrowth, kGrowth}, 动画时间)
        .Owner(tf)
        .OnDone(done);
    Tweens::To([text] { return text->color.a; }, [text](float a) { text->color.a = a; }, 1.0f, 动画时间)
        .Owner(text)
        .OnDone(done);
}

void Perfect::OnDestroy() {
    if (Text) {
        Tweens::Kill(Text->transform());
        Tweens::Kill(Text.get());
    }
}

}  // namespace hs::game
