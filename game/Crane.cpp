#include "game/Crane.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "shell/TouchSystem.h"
#include "util/VectorExtensions.h"

using namespace hs;

void Crane::Awake() { Instance = this; }

void Crane::Start() {
    if (!Rect) Rect = GetComponent<RectTransform>();
    if (Rect) 初始高度 = Rect->rect().height;
    if (TouchSystem::Instance) TouchSystem::Instance->单击 = [this] { 松开(); };
}

void Crane::OnDestroy() {
    if (seq) seq.Kill();
    seq = Tween();
    DOTween::Kill(this);
    if (Rect) DOTween::Kill(Rect);
    if (Instance == this) Instance = nullptr;
}

Vector3 Crane::吊机齿轮位置() const {
    return 吊机齿轮 ? 吊机齿轮->transform()->position() : transform()->position();
}

Vector3 Crane::悬吊点() const {
    Vector2 p = VectorExtensions::AngleMove(吊机齿轮位置(), 当前角度, 吊钩距离);
    return {p.x, p.y, 0};
}

void Crane::Update() {
    if (吊机齿轮) 吊机齿轮->transform()->set_rotation(Quaternion::Euler(0, 0, 当前角度));
}

void Crane::开始摆动() {
    吊机摆动_ = true;
    当前角度 = 中心角度;
    const float upper = 中心角度 + 半角范围;
    const float lower = 中心角度 - 半角范围;
    auto get = [this] { return 当前角度; };
    auto set = [this](float v) { 当前角度 = v; };
    Sequence s = DOTween::Sequence();
    s.Append(DOTween::To(get, set, upper, 单次动画时长 * 0.5f).SetEase(Ease::OutSine).OnComplete([this] { 贴边(); }));
    s.Append(DOTween::To(get, set, lower, 单次动画时长).SetEase(Ease::InOutSine).OnComplete([this] { 贴边(); }));
    s.Append(DOTween::To(get, set, 中心角度, 单次动画时长 * 0.5f).SetEase(Ease::InSine));
    s.SetLoops(-1, LoopType::Restart);
    s.SetTarget(this);
    s.Play();
    seq = s;
}

void Crane::贴边() {
    完美重置 += 1;
    if (完美重置 >= 3) {
        完美重置 = 0;
        if (HouseController::Instance) HouseController::Instance->完美次数 = 0;
    }
}

void Crane::吊起房子() {
    if (吊起的房子) return;
    if (!HouseController::Instance) return;
    吊起的房子 = HouseController::Instance->生成房子();
}

void Crane::松开() {
    if (!吊机摆动_) 开始摆动();
    GameSystem* gs = GameSystem::Instance;
    if (gs && gs->游戏Status == 游戏状态::进行中 && 吊起的房子) {
        吊起的房子->开始重力();
        吊起的房子.reset();
        完美重置 = 0;
    }
}

void Crane::吊机升高(float value) {
    if (!Rect) return;
    const float d = 吊机齿轮位置().y - value;
    Debug::Log("房子的高度:" + 常规格式(value));
    Debug::Log("齿轮到房子的距离:" + 常规格式(d));
    if (动画中) DOTween::Kill(Rect);
    动画中 = true;
    RectTransform* rect = Rect;
    const Vector2 from = rect->sizeDelta();
    const Vector2 to{from.x, (value + 3 - d) / 0.6f * 192.0f};
    Ref<Crane> self(this);
    DOTween::To([rect] { return rect->sizeDelta(); }, [rect](Vector2 v) { rect->set_sizeDelta(v); }, to, 1.0f)
        .SetEase(Ease::InOutSine)
        .SetTarget(rect)
        .OnComplete([self, value] {
            if (!self) return;
            self->动画中 = false;
            Debug::Log("齿轮到房子的距离:" + 常规格式(self->吊机齿轮位置().y - value));
        });
}
