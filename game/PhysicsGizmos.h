// PhysicsGizmos: with the debug overlay on (F3), outlines every box collider of the scene
// (green awake, grey asleep or static) and marks the crane's hook point, as debug lines.
#pragma once

#include "engine/core/component.h"

namespace hs::game {

class PhysicsGizmos : public hs::Component {
public:
    void OnLateFrame() override;
};

}  // namespace hs::game
