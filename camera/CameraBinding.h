// CameraBinding: what the camera drag needs of the camera's follow binding. While IsBind is on,
// every late frame it puts its object on the followed point (an object, or a fixed point), passed
// through SetPosFun; the drag switches it off while the player pans and on again after the
// return delay. The world-anchored UI's follow component is meant to take this role after it is
// in; until then this one stands in. Main thread.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hs { class Transform; }

class CameraBinding : public hs::Component {
public:
    /// The object followed; when absent, BindPoint.
    hs::Ref<hs::Transform> 绑定对象;
    hs::Vector3 BindPoint;
    /// Added to the followed point (keeps the camera's distance from the map).
    hs::Vector3 Offset;
    bool IsBind = false;
    /// Filter for the computed position (the drag's bounds clamp); identity when empty.
    std::function<hs::Vector3(hs::Vector3)> SetPosFun;

    void Bind(hs::Transform* target);
    void Bind(hs::Vector3 point);
    /// The position the binding puts its object on now.
    hs::Vector3 Pos() const;
    void 更新位置();
    void OnLateFrame() override { 更新位置(); }
};
