#include "game/Perfect.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

using namespace hs;

void Perfect::Start() {
    if (!Text) Text = GetComponent<hs::Text>();
    if (!Text) return;
    Transform* tf = Text->transform();
    hs::Text* text = Text;
    GameObject* popup = gameObject();
    Ref<GameObject> popupRef(popup);
    // Both animations run together; the popup goes when the longer (equal) one is done.
    auto remaining = std::make_shared<int>(2);
    auto done = [popupRef, remaining] {
        if (--*remaining == 0 && popupRef) Destroy(popupRef.get());
    };
    DOTween::To([tf] { return tf->localScale(); }, [tf](Vector3 s) { tf->set_localScale(s); },
                Vector3{2, 2, 2}, 动画时间)
        .SetTarget(tf)
        .OnComplete(done);
    DOTween::To([text] { return text->color.a; }, [text](float a) { text->color.a = a; }, 1.0f, 动画时间)
        .SetTarget(text)
        .OnComplete(done);
}

void Perfect::OnDestroy() {
    if (Text) {
        DOTween::Kill(Text->transform());
        DOTween::Kill(Text);
    }
}
