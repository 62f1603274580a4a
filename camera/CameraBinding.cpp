/*
 * Moves its object to the followed point at once on either bind, and again on each update while
 * IsBind is on.
 */
#include "camera/CameraBinding.h"

#include "engine/core/transform.h"

using namespace hs;

void CameraBinding::Bind(Transform* target) {
    绑定对象 = target;
    // Set first, because 更新位置 returns early while it is false.
    IsBind = true;
    更新位置();
}

void CameraBinding::Bind(Vector3 point) {
    BindPoint = point;
    IsBind = true;
    更新位置();
}

Vector3 CameraBinding::Pos() const {
    const Vector3 p = 绑定对象 ? 绑定对象->position() : BindPoint;
    return p + Offset;
}

void CameraBinding::更新位置() {
    if (!IsBind) return;
    const Vector3 p = Pos();
    transform()->set_position(SetPosFun ? SetPosFun(p) : p);
}
