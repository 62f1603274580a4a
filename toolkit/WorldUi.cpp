/*
 * Places interface elements at points of the world, and builds chat bubbles and route arrows from
 * templates made in code. A BindObj works in two steps: 更新位置 finds the bound point and stores it
 * in Pos, and Apply turns Pos into a place on the element's canvas. When 强制更新 is set, the second
 * step waits for PreDrawPass late in the frame. A ChatBubble starts transparent, measures its text
 * once that is laid out, fades in, and is destroyed when the timer started by Set ends. RouteArrow
 * stretches and turns a line between two points.
 */
#include "toolkit/WorldUi.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/fx/animation_states.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "toolkit/UiBuild.h"
#include "util/VectorExtensions.h"

using namespace hs;
using namespace hs::util;

namespace hs::toolkit {

namespace {
std::vector<BindObj*>& PreDrawList() {
    static std::vector<BindObj*> list;
    return list;
}
constexpr const char* kPreDrawHook = "world-ui.pre-draw";

// The walk goes on to the top, so the outermost enabled canvas wins over nested ones; the result
// is null when there is none.
Canvas* RootCanvasOf(const SceneObject* go) {
    Canvas* found = nullptr;
    for (const SceneObject* g = go; g; g = g->parent())
        if (auto* c = g->Get<Canvas>(); c && c->enabled()) found = c;
    return found;
}
}  // namespace

// ---------------------------------------------------------------------------------------- BindObj

void BindObj::Bind(SceneObject* obj) {
    绑定对象 = hs::Ref(obj);
    IsBind = true;
    更新位置();
}

void BindObj::Bind(Vector3 point) {
    BindPoint = point;
    IsBind = true;
    更新位置();
}

void BindObj::Bind(std::function<Vector3()> fun) {
    BindPointFun = std::move(fun);
    IsBind = true;
    更新位置();
}

void BindObj::窗口限制(Camera* camera) {
    限制相机 = hs::Ref(camera);
    // From here on 更新位置 only stores Pos, and PreDrawPass moves the element once the camera has
    // reached its place for the frame.
    强制更新 = true;
}

Camera* BindObj::ViewCamera() const {
    if (限制相机) return 限制相机.get();
    if (投影相机) return 投影相机.get();
    return Camera::Primary();
}

void BindObj::更新位置() {
    if (!IsBind) return;
    SceneObject* target = 绑定对象.get();
    // A target already marked for destruction counts as gone, so the binding falls back to the
    // function and then to the fixed point.
    if (target && target->destroyRequested()) target = nullptr;
    Vector3 p = target ? target->transform()->position() : BindPointFun ? BindPointFun() : BindPoint;
    p = p + Offset;
    bool behind = false;
    atEdge_ = false;
    if (限制相机 && target) {
        // A point behind the camera has no place on the screen: hide the element rather than
        // show it mirrored on the opposite edge.
        behind = 限制相机->WorldToView(target->transform()->position()).z <= 0;
        if (!behind) p = EdgeClamp(p, atEdge_);
    }
    // Called with false as well, which brings a hidden element back once its target is in front of
    // the camera again.
    SetHidden(behind);
    Pos = p;
    if (!强制更新) Apply();
}

void BindObj::Apply() {
    Vector3 p = SetPosFun ? SetPosFun(Pos) : Pos;
    Canvas* canvas = RootCanvasOf(sceneObject());
    Camera* cam = ViewCamera();
    if (canvas && canvas->mode() != CanvasMode::World && cam) {
        // Overlay and camera canvases place elements in screen pixels: the world point's pixel.
        Vector3 s = cam->WorldToScreen(p);
        if (canvas->mode() == CanvasMode::Overlay) {
            p = {s.x, s.y, transform()->position().z};
        } else if (Camera* own = canvas->projectionCamera()) {
            // The pixel goes back into the world at the canvas's own distance, through the camera
            // that draws the canvas, which may differ from the one that saw the point.
            p = own->ScreenToWorld({s.x, s.y, canvas->planeDistance});
        }
    }
    transform()->set_position(p);
    // Only an element standing in for an object beyond the edge is moved to show whole: one whose
    // target is in view stays on it, and a point binding goes where its point goes.
    if (限制相机 && !hidden_ && atEdge_) KeepInWindow(限制相机.get());
}

// Measures the element's corners on the screen, compares their bounding box with the window less
// its margins, and moves the element by the difference in pixels. It needs an element that is
// already placed, so Apply calls it last.
void BindObj::KeepInWindow(Camera* cam) {
    auto* rt = dynamic_cast<UiRect*>(transform());
    if (!rt) return;
    Canvas* canvas = RootCanvasOf(sceneObject());
    const bool overlay = canvas && canvas->mode() == CanvasMode::Overlay;
    Camera* proj = overlay ? nullptr : (canvas ? canvas->projectionCamera() : nullptr);
    if (!overlay && !proj) proj = cam;
    Vector3 corners[4];
    rt->WorldCorners(corners);
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (Vector3 c : corners) {
        Vector3 s = overlay ? c : proj->WorldToScreen(c);
        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
    // The window an element is kept in is the limiting camera's part of the screen (all of it
    // for a full-screen camera), so a view drawn below a bar keeps its bubbles off the bar.
    const Rect view = overlay ? cam->pixelRect() : proj->pixelRect();
    // The fixed margin wins when it is positive; otherwise the other one is taken as a fraction of
    // the window, so 0.05 of 1920 pixels gives 96.
    const float mx = 固定边距 > 0 ? 固定边距 : 百分比边距 * view.width;
    const float my = 固定边距 > 0 ? 固定边距 : 百分比边距 * view.height;
    // Gives the move for one axis: with 20 to 1900 allowed, an element from 1800 to 2000 moves by
    // -100.
    auto shift = [](float lo, float hi, float min, float max) {
        if (hi - lo > max - min) return (min + max) * 0.5f - (lo + hi) * 0.5f;  // too big: centre it
        if (lo < min) return min - lo;
        if (hi > max) return max - hi;
        return 0.0f;
    };
    const float dx = shift(x0, x1, view.x + mx, view.x + view.width - mx);
    const float dy = shift(y0, y1, view.y + my, view.y + view.height - my);
    if (dx == 0 && dy == 0) return;
    Vector3 p = rt->position();
    if (overlay) {
        rt->set_position({p.x + dx, p.y + dy, p.z});
    } else {
        Vector3 s = proj->WorldToScreen(p);
        rt->set_position(proj->ScreenToWorld({s.x + dx, s.y + dy, s.z}));
    }
}

void BindObj::SetHidden(bool hide) {
    // Only a change of state passes, so the two lists describe a single hide and are emptied by
    // the matching show.
    if (hide == hidden_) return;
    hidden_ = hide;
    if (hide) {
        // Only what this hides comes back: graphics on the object and its active children.
        for (auto& c : sceneObject()->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) {
                g->set_enabled(false);
                hiddenGraphics_.emplace_back(g);
            }
        for (auto& ch : sceneObject()->children())
            if (ch->selfActive()) {
                ch->SetActive(false);
                hiddenChildren_.emplace_back(ch.get());
            }
    } else {
        for (auto& g : hiddenGraphics_)
            if (g) g->set_enabled(true);
        for (auto& ch : hiddenChildren_)
            if (ch) ch->SetActive(true);
        hiddenGraphics_.clear();
        hiddenChildren_.clear();
    }
}

Vector3 BindObj::屏幕外(Vector3 pos) {
    bool atEdge = false;
    return EdgeClamp(pos, atEdge);
}

// Compares the camera's distance to the border point with its distance to the target. A border
// point that is no farther away is returned in place of pos, without Offset; otherwise pos stays.
// Through atEdge, Apply learns whether KeepInWindow should run.
Vector3 BindObj::EdgeClamp(Vector3 pos, bool& atEdge) {
    atEdge = false;
    Camera* cam = 限制相机.get();
    SceneObject* target = 绑定对象.get();
    if (!cam || !target) return pos;
    const Vector3 C = cam->transform()->position();
    if ((pos - C).lengthSquared() < 1e-10f) return pos;
    const Vector3 T = target->transform()->position();
    const Vector3 E = 计算屏幕边界交点(T, 百分比边距, 固定边距);
    if (Vector3::Distance(C, E) <= Vector3::Distance(C, T)) {
        atEdge = true;
        return E;
    }
    return pos;
}

// Follows the ray from the camera through the given point and takes the nearest place where it
// meets a side of the view. The margins play no part in this; they are used by the viewport
// method, which takes over when no plane gives a hit.
Vector3 BindObj::计算屏幕边界交点(Vector3 世界位置, float 边距, float 固定像素边距) {
    // A call without a limiting camera stores the primary one as the limit, and later updates of
    // an object binding then use it too.
    if (!限制相机) 限制相机 = hs::Ref(Camera::Primary());
    Camera* cam = 限制相机.get();
    if (!cam) return 世界位置;
    const Vector3 C = cam->transform()->position();
    Vector3 d = 世界位置 - C;
    d = d.length() > 0.00001f ? d.normalized() : Vector3{};
    if (d == Vector3{}) return 使用数学方法计算(世界位置, 边距, 固定像素边距);
    const Ray ray(C, d);
    const auto planes = ViewVolume::Planes(cam);
    float best = std::numeric_limits<float>::max();
    bool found = false;
    Vector3 hit{};
    // Only the first four planes are tried, but a hit must lie inside all of them: a plane is
    // endless, and the ray may cross it outside the view. The small tolerance keeps a hit from
    // failing against its own plane through rounding.
    for (int i = 0; i < 4; ++i) {
        float enter = 0;
        if (!planes[i].Intersect(ray, enter) || enter <= 0 || enter >= best) continue;
        const Vector3 h = ray.At(enter);
        bool inside = true;
        for (const Plane& pl : planes)
            if (pl.SignedDistance(h) < -1e-4f) inside = false;
        if (!inside) continue;
        best = enter;
        hit = h;
        found = true;
    }
    return found ? hit : 使用数学方法计算(世界位置, 边距, 固定像素边距);
}

// Works in viewport coordinates, which run from 0 to 1 across the view with 0.5 at its centre. A
// point outside the margin frame is drawn towards the centre until it meets the frame, and its
// depth is kept.
Vector3 BindObj::使用数学方法计算(Vector3 世界位置, float 百分比边距_, float 固定像素边距) {
    Camera* cam = 限制相机 ? 限制相机.get() : Camera::Primary();
    if (!cam) return 世界位置;
    Vector3 v = cam->WorldToViewport(世界位置);
    // Behind the camera the projection comes out mirrored, so the point is flipped through the
    // centre and given a positive depth.
    if (v.z < 0) v = {1 - v.x, 1 - v.y, -v.z};
    float sx, sy, sw, sh;
    if (固定像素边距 > 0) {
        // A margin of 48 pixels on a view 1920 pixels wide gives sx 0.025 and sw 0.95.
        const float pw = static_cast<float>(std::max(1, cam->pixelWidth()));
        const float ph = static_cast<float>(std::max(1, cam->pixelHeight()));
        sx = 固定像素边距 / pw, sy = 固定像素边距 / ph, sw = 1 - 2 * 固定像素边距 / pw, sh = 1 - 2 * 固定像素边距 / ph;
    } else {
        const float p = 百分比边距_;
        sx = p, sy = p, sw = 1 - 2 * p, sh = 1 - 2 * p;
    }
    // Very wide margins would turn the frame inside out, and std::clamp below needs a lower bound
    // that is not above the upper one.
    sw = std::max(sw, 0.01f), sh = std::max(sh, 0.01f);
    const float xMin = sx, xMax = sx + sw, yMin = sy, yMax = sy + sh;
    const float x = v.x, y = v.y, z = v.z;
    if (xMin <= x && x <= xMax && yMin <= y && y <= yMax && z > 0) return 世界位置;
    const float a = x - 0.5f, c = y - 0.5f;
    float h, g;
    // Nearly vertical and nearly horizontal directions are handled apart, since the general case
    // divides by a and by the slope f.
    if (std::abs(a) < 0.001f) {
        h = 0.5f, g = c > 0 ? yMax : yMin;
    } else if (std::abs(c) < 0.001f) {
        h = a > 0 ? xMax : xMin, g = 0.5f;
    } else {
        const float f = c / a;
        // The longer axis picks the side to try first: with a margin of 0.1 the point (1.5, 0.7)
        // has slope 0.2 and lands at (0.9, 0.58).
        if (std::abs(a) > std::abs(c)) {
            h = a > 0 ? xMax : xMin;
            g = f * (h - 0.5f) + 0.5f;
            // Pixel margins can be different fractions on the two axes, so the line may meet the
            // top or bottom first; the point then moves there along the same slope.
            if (g < yMin) g = yMin, h = (g - 0.5f) / f + 0.5f;
            else if (g > yMax) g = yMax, h = (g - 0.5f) / f + 0.5f;
        } else {
            g = c > 0 ? yMax : yMin;
            h = (g - 0.5f) / f + 0.5f;
            if (h < xMin) h = xMin, g = f * (h - 0.5f) + 0.5f;
            else if (h > xMax) h = xMax, g = f * (h - 0.5f) + 0.5f;
        }
        h = std::clamp(h, xMin, xMax);
        g = std::clamp(g, yMin, yMax);
    }
    return cam->ViewportToWorld({h, g, z});
}

void BindObj::OnStart() {
    if (registered_) return;
    registered_ = true;
    PreDrawList().push_back(this);
    Engine::AddHook(Phase::LateFrame, kPreDrawHook, &BindObj::PreDrawPass);
}

void BindObj::OnDestroy() {
    auto& l = PreDrawList();
    // The list holds raw pointers, so an element must leave it before it is gone.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    registered_ = false;
}

// Applies the Pos that 更新位置 stored for elements with 强制更新. It walks a copy of the list, so
// elements registered during the pass do not upset the loop.
void BindObj::PreDrawPass() {
    // After every late per-frame call (a camera that follows something has moved by now) and
    // before the draw phase lays out and draws the canvases.
    for (BindObj* b : std::vector<BindObj*>(PreDrawList()))
        if (b->isLive() && b->IsBind && b->强制更新) b->Apply();
}

// ------------------------------------------------------------------------------------------- Mood

std::string Mood::StateName(Mood类型 type) {
    // The names must match the states added by AddMoodStates, which also builds the face sprite
    // paths from its names. Another value becomes its number as text.
    switch (type) {
        case Mood类型::愤怒: return "愤怒";
        case Mood类型::咒骂: return "咒骂";
        case Mood类型::幸福: return "幸福";
        case Mood类型::满意: return "满意";
    }
    return std::to_string(static_cast<int>(type));
}

void Mood::播放表情(Mood类型 type) {
    if (Anim) Anim->Play(StateName(type));
}

// ------------------------------------------------------------------------------------- ChatBubble

// The four expressions: each a colour on the bubble's round backdrop and a face on its "Face"
// child whose second frame (a twitch, a jitter, a wider smile, a blink) comes in for the last
// part of each pass, with a small pulse of the whole.
static void AddMoodStates(AnimationStateMachine& anim) {
    struct Look {
        const char* name;
        Color color;
        // A fraction of the pass, not seconds: 愤怒 changes its face after 0.5 × 0.6 = 0.3 seconds.
        float altAt;
        float pulse;
        float seconds;
    };
    static const Look looks[] = {
        {"愤怒", Color{0.90f, 0.28f, 0.22f, 1}, 0.5f, 1.10f, 0.6f},
        {"咒骂", Color{0.62f, 0.22f, 0.55f, 1}, 0.5f, 1.08f, 0.4f},
        {"幸福", Color{1.00f, 0.70f, 0.25f, 1}, 0.55f, 1.06f, 1.2f},
        {"满意", Color{0.35f, 0.75f, 0.40f, 1}, 0.85f, 1.03f, 2.4f},
    };
    for (const Look& l : looks) {
        AnimationStateDef s;
        s.name = l.name;
        s.duration = l.seconds;
        s.loop = true;
        const std::string face = std::string("Sprite/Face/") + l.name + "_";
        s.frames.push_back(FrameTrack{
            "Face", {{0, Resources::TryLoad<Sprite>(face + "0")}, {l.altAt, Resources::TryLoad<Sprite>(face + "1")}}});
        s.tracks.push_back(
            PropertyTrack{AnimatedProperty::Color, "", {TrackKey::At(0, l.color), TrackKey::At(1, l.color)}});
        s.tracks.push_back(PropertyTrack{AnimatedProperty::Scale,
                                         "",
                                         {TrackKey::At(0, 1.0f, Ease::InOutSine),
                                          TrackKey::At(0.5f, l.pulse, Ease::InOutSine), TrackKey::At(1, 1.0f)}});
        anim.AddState(std::move(s));
    }
}

struct ChatBubbleBuild {
    static SceneObject* Build(Transform* parent, bool mood) {
        // With the pivot at the bottom middle, the bubble grows upwards and to both sides from its
        // place.
        UiRect* root = UiBuild::Element(mood ? "ChatBubble_Mood" : "ChatBubble", parent, {0.5f, 0.5f}, {0, 0}, {60, 40},
                                        {0.5f, 0});
        // The panel is a backdrop that follows the bubble's size: on the bubble itself its
        // 160-pixel picture would be a size the bubble grows to, whatever the message.
        UiRect* back = UiBuild::Stretch("Back", root);
        UiBuild::AddImage(back, "Sprite/UI/panel", Color::white());
        back->sceneObject()->Add<LayoutItem>()->set_ignoreLayout(true);
        root->sceneObject()->Add<UiGroup>();
        auto* row = root->sceneObject()->Add<RowLayout>();
        // Clear of the panel's rim (its cream inside begins 16 pixels in, rounded at the corners).
        row->padding = Insets{26, 26, 20, 22};
        row->spacing = 8;
        row->align = Alignment::Center;
        row->expandWidth = false;
        row->expandHeight = false;
        // The fitter takes its size from the row, so the bubble follows its text, and the mood
        // picture while that is active.
        auto* fit = root->sceneObject()->Add<SizeFitter>();
        fit->widthFit = SizeFitter::FitMode::Preferred;
        fit->heightFit = SizeFitter::FitMode::Preferred;
        Mood* moodC = nullptr;
        if (mood) {
            UiRect* m = UiBuild::Element("Mood", root, {0.5f, 0.5f}, {0, 0}, {52, 52});
            UiBuild::AddImage(m, "Sprite/UI/circle", Color{1, 0.7f, 0.25f, 1});
            UiBuild::Sized(m, 52, 52);
            UiBuild::AddImage(UiBuild::Stretch("Face", m), "Sprite/Face/幸福_0");
            auto* anim = m->sceneObject()->Add<AnimationStateMachine>();
            AddMoodStates(*anim);
            moodC = m->sceneObject()->Add<Mood>();
            moodC->Anim = hs::Ref(anim);
            m->sceneObject()->SetActive(false);
        }
        UiRect* text = UiBuild::Element("MesText", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* t = UiBuild::AddText(text, "", 24, UiBuild::kInk, Alignment::MiddleLeft);
        t->lineWrap = LineWrap::Wrap;
        auto* layout = text->sceneObject()->Add<LayoutItem>();
        // Added after the group and the row, which OnCreate looks up on this same object.
        auto* bubble = root->sceneObject()->Add<ChatBubble>();
        bubble->MesText = hs::Ref(t);
        bubble->textLayout = hs::Ref(layout);
        bubble->表情 = hs::Ref(moodC);
        return root->sceneObject();
    }
};

void ChatBubble::RegisterTemplates() {
    Resources::Register<Template>("Import/ChatBubble/ChatBubble",
                                  std::make_shared<Template>(Template{
                                      "ChatBubble", [](Transform* p) { return ChatBubbleBuild::Build(p, false); }}));
    Resources::Register<Template>("Import/ChatBubble/ChatBubble_Mood",
                                  std::make_shared<Template>(Template{"ChatBubble_Mood", [](Transform* p) {
                                                                          return ChatBubbleBuild::Build(p, true);
                                                                      }}));
}

namespace {
template <class T>
T* SpawnAt(const std::string& path, Transform* parent, void (*reg)()) {
    if (!Resources::Exists<Template>(path)) reg();
    auto tpl = Resources::Load<Template>(path);
    return Spawn<T>(*tpl, parent);
}
}  // namespace

ChatBubble* ChatBubble::生成气泡(Transform* parent) {
    return SpawnAt<ChatBubble>("Import/ChatBubble/ChatBubble", parent, &ChatBubble::RegisterTemplates);
}

ChatBubble* ChatBubble::生成表情气泡(Transform* parent) {
    return SpawnAt<ChatBubble>("Import/ChatBubble/ChatBubble_Mood", parent, &ChatBubble::RegisterTemplates);
}

void ChatBubble::OnCreate() {
    if (MesText) {
        textRect = hs::Ref(dynamic_cast<UiRect*>(MesText->transform()));
        if (!textLayout) textLayout = hs::Ref(MesText->sceneObject()->Get<LayoutItem>());
    }
    Group = hs::Ref(Get<UiGroup>());
    LayoutGroup = hs::Ref(Get<hs::LayoutGroup>());
    // The bubble stays transparent until OnFrame has settled its width, so it is not seen changing
    // size.
    if (Group) Group->alpha = 0;
}

void ChatBubble::OnFrame() {
    if (设定完毕 || !textRect) return;
    const float w = textRect->rect().width;
    // The width is zero until a layout has run; the check repeats on later frames, and 设定完毕 ends
    // it.
    if (w == 0) return;
    设定完毕 = true;
    const float r = (w - maxWidth) / maxWidth;
    auto fmt = [](float v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    Log::Info((MesText ? MesText->text() : std::string()) + ":" + fmt(w) + "/" + fmt(maxWidth) + "(" + fmt(r) + ")",
              this);
    if (textLayout) {
        // Only a text at least a fifth over maxWidth is held to it: with a maxWidth of 300, a line
        // of 390 wraps at 300 and one of 330 keeps its width.
        textLayout->set_preferredWidth(r >= 0.2f ? maxWidth : -1);
        // A layout setting alone does not ask for a new layout; a still screen would keep the
        // bubble at the width of the unwrapped line, the text hanging off its left side.
        Layouts::MarkDirty(dynamic_cast<UiRect*>(transform()));
    }
    if (Group) {
        Ref<UiGroup> g(Group);
        Tweens::To([g] { return g ? g->alpha : 1.0f; },
                   [g](float a) {
                       if (g) g->alpha = a;
                   },
                   1.0f, 0.2f)
            .Owner(this);
    }
}

ChatBubble* ChatBubble::Set(const std::string& mes) {
    if (MesText) MesText->set_text(mes);
    Ref<ChatBubble> self(this);
    AliveTime_.StartTime(kLifeSeconds, [self] {
        if (self) self->Destroy();
    });
    return this;
}

ChatBubble* ChatBubble::SetMood(Mood类型 type) {
    if (表情) {
        表情->sceneObject()->SetActive(true);
        表情->播放表情(type);
    }
    return this;
}

// Keeps the same bubble for a new message and refreshes the timer that Set started. A width
// already settled in OnFrame stands for the new text as well, and the layout is rebuilt at once.
void ChatBubble::RefreshSet(const std::string& mes) {
    if (MesText) MesText->set_text(mes);
    AliveTime_.RefreshTime();
    if (auto* rt = dynamic_cast<UiRect*>(transform())) Layouts::RebuildNow(rt);
}

void ChatBubble::Destroy() {
    if (BeforeDestroy) BeforeDestroy();
    // The qualifier is needed: a plain Destroy would name this method.
    hs::Destroy(sceneObject());
}

// ------------------------------------------------------------------------------------- RouteArrow

void RouteArrow::RegisterTemplate() {
    Resources::Register<Template>(
        "Import/RouteArrow/RouteArrow",
        std::make_shared<Template>(
            Template{"RouteArrow", [](Transform* parent) {
                         UiRect* root = UiBuild::Element("RouteArrow", parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
                         auto* arrow = root->sceneObject()->Add<RouteArrow>();
                         // The length of 10 is replaced by 设置, which keeps the thickness of 14.
                         // The middle pivot lets the line grow equally towards both ends.
                         UiRect* line = UiBuild::Element("箭头", root, {0.5f, 0.5f}, {0, 0}, {10, 14});
                         arrow->箭头 = hs::Ref(UiBuild::AddImage(line, "", Color{0.95f, 0.55f, 0.15f, 0.95f}));
                         // Anchored to the right end of the line, the head moves out as the line
                         // lengthens and turns with it.
                         UiRect* head = UiBuild::Element("Head", line, {1, 0.5f}, {0, 0}, {26, 26});
                         UiBuild::AddImage(head, "", Color{0.95f, 0.55f, 0.15f, 1});
                         head->set_localAngles({0, 0, 45});
                         // The label hangs on the root and not on the line, so the number stays
                         // upright when the line turns.
                         UiRect* label = UiBuild::Element("编号", root, {0.5f, 0.5f}, {0, 0}, {44, 44});
                         UiBuild::AddImage(label, "", Color{0.20f, 0.22f, 0.30f, 0.9f});
                         arrow->编号 = hs::Ref(UiBuild::AddText(label, "", 24, Color::white()));
                         return root->sceneObject();
                     }}));
}

RouteArrow* RouteArrow::生成箭头(Transform* parent) {
    return SpawnAt<RouteArrow>("Import/RouteArrow/RouteArrow", parent, &RouteArrow::RegisterTemplate);
}

void RouteArrow::设置(Vector2 start, Vector2 end, int32_t id) {
    const Vector3 s = VectorExtensions::ToV3(start), e = VectorExtensions::ToV3(end);
    // The arrow sits at the midpoint: from (0, 0) to (300, 400) that is (150, 200).
    transform()->set_localPosition((s + e) * 0.5f);
    if (箭头) {
        if (auto* rt = dynamic_cast<UiRect*>(箭头->transform())) {
            rt->set_extraSize({VectorExtensions::GetDistance(s, e), rt->extraSize().y});
        }
        箭头->transform()->set_rotation(Quaternion::FromEuler(0, 0, VectorExtensions::GetAngle(s, e)));
    }
    if (编号) 编号->set_text(std::to_string(id));
}

}  // namespace hs::toolkit
