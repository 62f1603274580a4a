// Perfect: the praise popup. Grows to twice its size while fading in, then removes itself.
#pragma once

#include "engine/core/component.h"

namespace hs {
class Text;
}

namespace hs::game {

class Perfect : public hs::Component {
public:
    hs::Ref<hs::Text> Text;
    float 动画时间 = 1;
    /// Rasterises the praise at the size it grows to, before its first frame is drawn.
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};

}  // namespace hs::game
