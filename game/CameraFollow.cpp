#include "game/CameraFollow.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_rect.h"
#include "game/Crane.h"
#include "game/GameSystem.h"
#include "game/HouseController.h"

using namespace hs;

namespace hs::game {

void CameraFollow::OnCreate() {
    Instance = this;
    相机 = hs::Ref(Get<Camera>());
    目标Y = transform()->position().y;
    (void)动画中;
}

void CameraFollow::OnDestroy() {
    Tweens::Kill(transform());
    if (Instance == this) Instance = nullptr;
}

void CameraFollow::OnFrame() {
    GameSystem* gs = GameSystem::Instance;
    if (!gs) return;
    if (gs->游戏Status == 游戏状态::进行中) {
        Crane* crane = Crane::Instance;
        if (!crane || !crane->Rect) return;
        const float h = crane->Rect->rect().height;
        transform()->set_position({0, 相机高度(h), -10});
        if (crane->动画中) return;
        HouseController* hc = HouseController::Instance;
        const float y = hc ? hc->获取最高落地房子Y() : 0.0f;
        if (y > 最高点) {
            最高点 = y;
            if (y > transform()->position().y + 触发阈值) crane->吊机升高(最高点);
        }
    } else if (gs->游戏Status == 游戏状态::游戏结束) {
        倒塌跟随();
    }
}

void CameraFollow::倒塌跟随() {
    // A new glide every frame, while the earlier ones still run, draws the camera towards the
    // mean height. While time stands still none of them moves or finishes, so a paused frame
    // starts none.
    if (Time::delta <= 0) return;
    HouseController* hc = HouseController::Instance;
    const float m = std::max(hc ? hc->获取房子密集点() : 0.0f, 5.0f);
    Transform* tf = transform();
    Tweens::To([tf] { return tf->position().y; },
               [tf](float y) {
                   Vector3 p = tf->position();
                   p.y = y;
                   tf->set_position(p);
               },
               m, 1.0f)
        .Owner(tf);
}

}  // namespace hs::game
