/*
 * Drives one angle with tweens and derives the rest from it: the gear's rotation, the hook point
 * and the tilt of a released house. OnStart finds the rectangle and makes 松开 the tap handler, so a
 * tap starts the swing if needed and then drops the hoisted house. Each end of the arc calls 贴边,
 * which counts towards losing the combo until a release sets the count back. 吊机升高 works apart from
 * the swing, growing the rectangle that CameraFollow reads.
 */
#include "game/Crane.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "shell/TouchSystem.h"
#include "util/VectorExtensions.h"

using namespace hs;
using namespace hs::util;
using namespace hs::shell;

namespace hs::game {

void Crane::OnCreate() { Instance = this; }

void Crane::OnStart() {
    if (!Rect) Rect = hs::Ref(Get<UiRect>());
    if (Rect) 初始高度 = Rect->rect().height;
    if (TouchSystem::Instance) TouchSystem::Instance->单击 = [this] { 松开(); };
}

void Crane::OnDestroy() {
    if (seq) seq.Kill();
    seq = Tween();
    Tweens::Kill(this);
    // The growth tween is owned by the rectangle, so killing by this crane does not reach it.
    if (Rect) Tweens::Kill(Rect.get());
    if (Instance == this) Instance = nullptr;
}

Vector3 Crane::吊机齿轮位置() const { return 吊机齿轮 ? 吊机齿轮->transform()->position() : transform()->position(); }

Vector3 Crane::悬吊点() const {
    // At the default -90 degrees and 500 units the hook is straight below the gear, at y - 500.
    Vector2 p = VectorExtensions::AngleMove(吊机齿轮位置(), 当前角度, 吊钩距离);
    return {p.x, p.y, 0};
}

void Crane::OnFrame() {
    if (吊机齿轮) 吊机齿轮->transform()->set_rotation(Quaternion::FromEuler(0, 0, 当前角度));
}

void Crane::开始摆动() {
    吊机摆动_ = true;
    当前角度 = 中心角度;
    摆动一轮();
}

void Crane::摆动一轮() {
    const float upper = 中心角度 + 半角范围;
    const float lower = 中心角度 - 半角范围;
    auto get = [this] { return 当前角度; };
    auto set = [this](float v) { 当前角度 = v; };
    Sequence s = Tweens::NewSequence();
    // With the defaults the angle goes -90 to -60 in 0.5 s, to -120 in 1 s, and back to -90 in 0.5
    // s. The sine curves meet at equal speed in the centre, so the joins do not show.
    s.Then(Tweens::To(get, set, upper, 单次动画时长 * 0.5f).Curve(Ease::OutSine).OnDone([this] { 贴边(); }));
    s.Then(Tweens::To(get, set, lower, 单次动画时长).Curve(Ease::InOutSine).OnDone([this] { 贴边(); }));
    s.Then(Tweens::To(get, set, 中心角度, 单次动画时长 * 0.5f).Curve(Ease::InSine));
    if (每轮重算) {
        // Back at the centre: the next swing takes the sweep time of this moment.
        Ref<Crane> self(this);
        s.OnDone([self] {
            if (self && self->吊机摆动_) self->摆动一轮();
        });
    } else {
        // The last leg ends where the first begins, so restarting makes no jump.
        s.Loops(-1, LoopMode::Restart);
    }
    s.Owner(this);
    s.Play();
    seq = s;
}

void Crane::贴边() {
    完美重置 += 1;
    // After a release at the centre, with 1 s sweeps, the ends come at 0.5, 1.5 and 2.5 s; the
    // third clears the combo.
    if (完美重置 >= 3) {
        完美重置 = 0;
        if (HouseController::Instance) HouseController::Instance->连击清零(true);
    }
}

void Crane::吊起房子() {
    // One house hangs at a time; a call while the hook is taken changes nothing.
    if (吊起的房子) return;
    if (!HouseController::Instance) return;
    吊起的房子 = hs::Ref(HouseController::Instance->生成房子());
}

void Crane::松开() {
    // A tap that reaches the field while the game holds (the settings window open) does nothing.
    if (GamePause::Instance && GamePause::Instance->停住()) return;
    // The tap that starts the swing goes on to the release below.
    if (!吊机摆动_) 开始摆动();
    GameSystem* gs = GameSystem::Instance;
    if (gs && gs->游戏Status == 游戏状态::进行中 && 吊起的房子) {
        // From the hook as it is now, whenever in the frame the tap comes: the same swing
        // always lets the house go from the same place.
        Transform* t = 吊起的房子->transform();
        t->set_position(悬吊点());
        // Tilt is measured from the centre: an angle of -75 with centre -90 gives 15 degrees.
        t->set_rotation(Quaternion::FromEuler(0, 0, 当前角度 - 中心角度));
        吊起的房子->开始重力();
        // Emptying the hook lets 吊起房子 hoist the next house.
        吊起的房子.reset();
        完美重置 = 0;
    }
}

void Crane::吊机升高(float value) {
    if (!Rect) return;
    const float d = 吊机齿轮位置().y - value;
    Log::Info("房子的高度:" + 常规格式(value));
    Log::Info("齿轮到房子的距离:" + 常规格式(d));
    // Two growths at once would both write the same size, so the new one replaces the old.
    if (动画中) Tweens::Kill(Rect.get());
    动画中 = true;
    UiRect* rect = Rect.get();
    const Vector2 from = rect->extraSize();
    // This is a target size, not an increment. With value 7 and the gear at y 12, d is 5 and the
    // height becomes (7 + 3 - 5) / 0.6 * 192 = 1600.
    const Vector2 to{from.x, (value + 3 - d) / 0.6f * 192.0f};
    Ref<Crane> self(this);
    Tweens::To([rect] { return rect->extraSize(); }, [rect](Vector2 v) { rect->set_extraSize(v); }, to, 1.0f)
        .Curve(Ease::InOutSine)
        .Owner(rect)
        .OnDone([self, value] {
            if (!self) return;
            // CameraFollow asks for no further climb until this flag is cleared.
            self->动画中 = false;
            Log::Info("齿轮到房子的距离:" + 常规格式(self->吊机齿轮位置().y - value));
        });
}

}  // namespace hs::game
