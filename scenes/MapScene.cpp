#include "scenes/MapScene.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "camera/MoveController.h"
#include "camera/SimpleCameraDrag.h"
#include "camera/SmoothCameraFOVZoom.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/SceneKit.h"
#include "toolkit/EffectButton.h"
#include "toolkit/WorldUi.h"
#include "util/EditorDrawExtensions.h"

using namespace hs;
using namespace hs::util;
using namespace hs::scenes::kit;
using namespace hs::toolkit;
using namespace hs::camera;

namespace hs::scenes {
namespace {

/// The scene's own wiring: the direction buttons' actions, the interval-limited clicks and
/// their readout, and the outlines shown with the debug overlay.
class MapSceneController : public Component {
public:
    Ref<SimpleCameraDrag> drag;
    Ref<SmoothCameraFOVZoom> zoom;
    Ref<BindObj> follow;
    Ref<MoveController> moves;
    Ref<Text> clickText;
    float buttonStep = 1.5f;
    MouseButton mouse;
    int leftClicks = 0, rightClicks = 0;
    Vector3 lastClick;
    /// Camera positions while the player drags, for the outline of the path.
    std::deque<Vector3> dragPath;

    void OnStart() override {
        drag->重新定位();
        zoom->计算最大视野(drag->四角.Rect());
        Ref<MapSceneController> self(this);
        auto wire = [&](移动按键* key, Vector2 dir) {
            if (key)
                key->ClickFun = [self, dir] {
                    if (self) self->Nudge(dir);
                };
        };
        wire(moves->上(), {0, 1});
        wire(moves->下(), {0, -1});
        wire(moves->左(), {-1, 0});
        wire(moves->右(), {1, 0});
        ShowClicks();
    }

    /// A direction button moves the camera like a short drag: the binding lets go and takes
    /// the camera back 2 seconds later.
    void Nudge(Vector2 dir) {
        Transform* cam = drag->mainCamera->transform();
        drag->停止回归();
        cam->set_position(cam->position() + Vector3{dir.x, dir.y, 0} * buttonStep);
        drag->限制位置();
        drag->延迟回归();
    }

    void OnFrame() override {
        // Over the buttons a held button is theirs, not a click on the map.
        PointerRouter* router = PointerRouter::Active();
        const bool overUi = router && router->IsPointerOverUi();
        if (!overUi) {
            if (mouse.左键单击([this] { ++leftClicks; })) Mark();
            if (mouse.右键单击([this] { ++rightClicks; })) Mark();
        }
        if (drag->状态 == 拖拽状态::开始拖拽 || zoom->状态 == 缩放状态::开始缩放) {
            const Vector3 p = drag->mainCamera->transform()->position();
            if (dragPath.empty() || Vector3::Distance(dragPath.back(), p) > 0.05f) dragPath.push_back({p.x, p.y, 0});
            while (dragPath.size() > 240) dragPath.pop_front();
        }
        ShowClicks();
    }

    void Mark() { lastClick = drag->获取对应的世界坐标(Input::pointer()); }

    void ShowClicks() {
        if (!clickText) return;
        char line[160];
        std::snprintf(line, sizeof line, "左键 %d  右键 %d  (间隔 %.1f 秒)   视野 %.0f°", leftClicks, rightClicks,
                      mouse.ClickInterval, drag->mainCamera ? drag->mainCamera->fov : 0.f);
        clickText->set_text(line);
    }

    void OnLateFrame() override {
        if (!DebugOverlay::enabled) return;
        DrawGizmos();
    }

    void DrawGizmos() {
        Camera* cam = drag->mainCamera.get();
        if (!cam) return;
        const Vector3 c = cam->transform()->position();
        const Vector2 view = drag->相机视野大小();
        const Rect bounds = drag->世界边界矩形();
        // (The drag outlines the world area itself, in red.)
        // The rectangle the view's centre may move in (bounds less half a view and the buffer).
        EditorDrawExtensions::color = Color{1, 0.65f, 0.1f, 1};
        const float bx = view.x * (0.5f + drag->边界缓冲), by = view.y * (0.5f + drag->边界缓冲);
        const Vector3 centre{bounds.center().x, bounds.center().y, 0};
        EditorDrawExtensions::DrawRect(centre, std::max(0.f, bounds.width - 2 * bx),
                                       std::max(0.f, bounds.height - 2 * by), 0);
        // The view itself, its centre and the follow target with the way back to it.
        EditorDrawExtensions::color = Color{0.3f, 0.9f, 1, 1};
        EditorDrawExtensions::DrawRect({c.x, c.y, 0}, view.x * 0.98f, view.y * 0.98f, 0);
        EditorDrawExtensions::DrawCircular({c.x, c.y, 0}, 0.3f);
        if (follow) {
            const Vector3 target = follow->pos();
            const Vector3 t{target.x, target.y, 0};
            EditorDrawExtensions::color = Color{1, 1, 0.3f, 1};
            EditorDrawExtensions::DrawCircular(t, 0.6f);
            if (Vector3::Distance(t, {c.x, c.y, 0}) > 0.01f) {
                EditorDrawExtensions::DrawMobileCollision({c.x, c.y, 0}, t, 0.25f);
                const float a = VectorAngle({c.x, c.y, 0}, t);
                EditorDrawExtensions::DrawSector({c.x, c.y, 0}, 40, a, 1.2f);
            }
        }
        // The drag path: a band along each stretch and a point at each sample.
        EditorDrawExtensions::color = Color{1, 0.3f, 1, 1};
        for (size_t i = 1; i < dragPath.size(); ++i)
            EditorDrawExtensions::DrawTrajectory(dragPath[i - 1], dragPath[i], 0.08f);
        if (!dragPath.empty()) {
            std::vector<Vector3> ends{dragPath.front(), dragPath.back()};
            EditorDrawExtensions::DrawPoints(ends);
        }
        if (leftClicks + rightClicks > 0) {
            EditorDrawExtensions::color = Color::white();
            EditorDrawExtensions::DrawCircular({lastClick.x, lastClick.y, 0}, 0.2f);
        }
    }

    static float VectorAngle(Vector3 from, Vector3 to);
};

float MapSceneController::VectorAngle(Vector3 from, Vector3 to) {
    const float a = std::atan2(to.y - from.y, to.x - from.x) * 57.29578f;
    return a < 0 ? a + 360 : a;
}

/// A direction button: a picture, an engine button and the effect button with its caption.
Button* DirectionButton(const std::string& name, Transform* parent, Vector2 pos, const std::string& caption) {
    UiRect* rt = UiObject(name, parent, {1, 0}, pos, {110, 110});
    AddImage(rt, "Sprite/UI/button", Color::white(), true);
    auto* button = rt->sceneObject()->Add<Button>();
    auto* effect = rt->sceneObject()->Add<UI_Button>();
    Text* t = AddText(Stretch("Text", rt), caption, 52, Color{0.30f, 0.20f, 0.12f, 1});
    t->fontStyle = FontStyle::Bold;
    effect->ButtonText = hs::Ref(t);
    effect->默认文字 = caption;
    return button;
}

/// Keeps the villages talking: a bubble lives five seconds, so each village speaks again with
/// a new bubble a moment after its last one went.
class VillageTalk : public Component {
public:
    struct Line {
        std::function<ChatBubble*()> say;
        Ref<ChatBubble> bubble;
        float quiet = 0;  ///< seconds since its last bubble went
    };
    std::vector<Line> lines;
    float pause = 1.5f;  ///< seconds between a bubble going and the next one
    void OnStart() override {
        for (Line& l : lines) l.bubble = hs::Ref(l.say());
    }
    void OnFrame() override {
        for (Line& l : lines) {
            if (l.bubble) {
                l.quiet = 0;
            } else if ((l.quiet += Time::delta) >= pause) {
                l.bubble = hs::Ref(l.say());
            }
        }
    }
};

/// The world-anchored interface over the map: speech bubbles over the villages and a mood over
/// the flag, which move with the map (a village out of view takes its bubble with it), under
/// `labels`, a canvas drawn below the readouts and the buttons; and numbered route arrows from
/// the flag through the villages, drawn on the map itself.
void AddWorldAnchoredUi(Scene& scene, Transform* map, Transform* labels, Camera* cam, const MapSceneDesign& d) {
    // Village centres in map pixels (x right, y down), as the map picture paints them.
    struct Village {
        Vector2 px;
        const char* words;
    };
    const Village villages[] = {{{480, 490}, "西村: 今天收成不错"},
                                {{1310, 600}, "东村: 桥修好了吗?"},
                                {{1460, 200}, "北村: 山上起雾了"},
                                {{920, 900}, "南村: 欢迎来河边"}};
    const Vector2 mapPixels{1600, 1000};
    auto local = [&](Vector2 px) { return Vector2{px.x - mapPixels.x * 0.5f, mapPixels.y * 0.5f - px.y}; };
    auto worldAt = [&](Vector2 px) {
        const Vector2 l = local(px);
        return Vector3{l.x / d.pixelsPerUnit, l.y / d.pixelsPerUnit, 0};
    };

    auto* talk = SceneObject::CreateIn(scene, "VillageTalk")->Add<VillageTalk>();
    Ref<Transform> parent(labels);
    Ref<Camera> camera(cam);
    for (const Village& v : villages) {
        const Vector3 at = worldAt(v.px) + Vector3{0, 0.9f, 0};
        const std::string words = v.words;
        talk->lines.push_back(
            {[parent, camera, at, words]() -> ChatBubble* {
                 if (!parent) return nullptr;
                 ChatBubble* b = ChatBubble::生成气泡(parent.get());
                 if (!b) return nullptr;
                 b->transform()->set_localScale({0.7f, 0.7f, 1});  // map labels, smaller than a dialogue
                 b->Set(words);
                 b->Bind(at);
                 if (camera) b->窗口限制(camera.get());
                 return b;
             },
             {}});
    }
    // Just above the flag's top (72 map pixels tall), clear of the readouts above the view's centre.
    const Vector3 moodAt = d.followPoint + Vector3{0, 1.55f, 0};
    talk->lines.push_back({[parent, camera, moodAt]() -> ChatBubble* {
                               if (!parent) return nullptr;
                               ChatBubble* mood = ChatBubble::生成表情气泡(parent.get());
                               if (!mood) return nullptr;
                               mood->transform()->set_localScale({0.7f, 0.7f, 1});
                               mood->SetMood(Mood类型::幸福)->Set("出发!");
                               mood->Bind(moodAt);
                               if (camera) mood->窗口限制(camera.get());
                               return mood;
                           },
                           {}});

    // The route: flag → west → south → east → north, in the map's own pixels.
    const Vector2 flagPx{d.followPoint.x * d.pixelsPerUnit + mapPixels.x * 0.5f,
                         mapPixels.y * 0.5f - d.followPoint.y * d.pixelsPerUnit};
    const Vector2 stops[] = {flagPx, villages[0].px, villages[3].px, villages[1].px, villages[2].px};
    for (int i = 0; i + 1 < static_cast<int>(std::size(stops)); ++i)
        if (RouteArrow* a = RouteArrow::生成箭头(map)) {
            // The template is sized for an interface page; on the map a thinner line and a
            // number box of half size keep the villages and roads readable under them.
            if (a->箭头)
                if (auto* line = dynamic_cast<UiRect*>(a->箭头->transform()))
                    line->set_extraSize({line->extraSize().x, 9});
            if (a->编号) a->编号->transform()->set_localScale({0.5f, 0.5f, 1});
            a->设置(local(stops[i]), local(stops[i + 1]), i + 1);
        }
}

}  // namespace

void BuildMapScene(Scene& scene, const MapSceneDesign& d) {
    SceneObject* camGo = SceneObject::CreateIn(scene, "MainCamera");
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = false;
    cam->fov = d.startFov;
    cam->clearColor = d.backColor;
    camGo->transform()->set_position({d.followPoint.x, d.followPoint.y, -d.cameraDistance});

    SceneObject::CreateIn(scene, "PointerRouter")->Add<PointerRouter>();

    // The map: a world canvas centred on the origin.
    const float ppu = d.pixelsPerUnit;
    const Vector2 mapPixels{1600, 1000};
    SceneObject* world = SceneObject::CreateIn(scene, "Map");
    auto* worldRect = world->Add<UiRect>();
    auto* worldCanvas = world->Add<Canvas>();
    worldCanvas->set_mode(CanvasMode::World);
    worldCanvas->camera = hs::Ref(cam);
    worldRect->set_extraSize(mapPixels);
    worldRect->set_pivot({0.5f, 0.5f});
    worldRect->set_position({0, 0, 0});
    worldRect->set_localScale({1 / ppu, 1 / ppu, 1 / ppu});
    AddImage(Stretch("Ground", world->transform()), "Sprite/Map/map");
    UiRect* flag = UiObject("Flag", world->transform(), {0.5f, 0.5f}, {d.followPoint.x * ppu, d.followPoint.y * ppu},
                            {48, 72}, {0.5f, 0});
    AddImage(flag, "Sprite/Map/flag");

    // The camera's follow binding, its drag and its zoom.
    auto* follow = camGo->Add<BindObj>();
    follow->Offset = {0, 0, -d.cameraDistance};
    auto* drag = camGo->Add<SimpleCameraDrag>();
    drag->mainCamera = hs::Ref(cam);
    drag->BindObj = hs::Ref(follow);
    const float halfW = mapPixels.x / ppu * 0.5f, halfH = mapPixels.y / ppu * 0.5f;
    drag->四角.左上角 = {-halfW, halfH, 0};
    drag->四角.右上角 = {halfW, halfH, 0};
    drag->四角.左下角 = {-halfW, -halfH, 0};
    drag->四角.右下角 = {halfW, -halfH, 0};
    follow->Bind(flag->sceneObject());
    auto* zoom = camGo->Add<SmoothCameraFOVZoom>();
    zoom->目标相机 = hs::Ref(cam);
    zoom->SimpleCameraDrag = hs::Ref(drag);
    zoom->最小视野 = d.minFov;

    // The interface, drawn over the village labels: the drag's readout at the top, the click
    // line under it, the help at the bottom left, each on a dark backdrop that keeps it readable
    // over the map and the labels; the direction pad at the bottom right.
    SceneObject* ui = OverlayCanvas(&scene, nullptr, "MapUi", 10);
    // The labels' own canvas, drawn before the interface's. Its scale follows the screen's area
    // rather than fitting the portrait design, so a landscape window does not shrink the
    // labels' text to a few pixels as it does the interface's.
    SceneObject* labelsGo = SceneObject::CreateIn(scene, "MapLabels");
    auto* labels = labelsGo->Add<UiRect>();
    auto* labelsCanvas = labelsGo->Add<Canvas>();
    labelsCanvas->set_mode(CanvasMode::Overlay);
    labelsCanvas->order = 9;
    auto* labelsScale = labelsGo->Add<CanvasScale>();
    labelsScale->scaleMode = CanvasScale::ScaleMode::FitScreen;
    labelsScale->designSize = {720, 1280};
    labelsScale->widthHeightBlend = 0.5f;
    labelsGo->Add<UiGroup>()->blocksPointer = false;  // a label never takes a press from the map
    const Color backdrop{0.06f, 0.09f, 0.06f, 0.55f};
    auto readout = [&](const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot) {
        UiRect* box = UiObject(name, ui->transform(), anchor, pos, size, pivot);
        AddImage(box, "", backdrop);
        return Stretch("Text", box, 10);
    };
    UiRect* info = readout("DragInfo", {0, 1}, {16, -84}, {536, 180}, {0, 1});
    drag->Text = hs::Ref(AddText(info, "", 26, Color::white(), Alignment::TopLeft));
    UiRect* clicks = readout("ClickInfo", {0, 1}, {16, -272}, {688, 52}, {0, 1});
    Text* clickText = AddText(clicks, "", 28, Color{1, 0.95f, 0.7f, 1}, Alignment::TopLeft);
    UiRect* help = readout("Help", {0, 0}, {16, 16}, {436, 136}, {0, 0});
    AddText(help, "拖动: 按住鼠标 0.5 秒或单指\n缩放: 滚轮或双指\nF3: 辅助线", 24, Color{1, 1, 1, 0.85f},
            Alignment::BottomLeft);

    auto* moves = ui->Add<MoveController>();
    const float s = 120;
    moves->移动按键组 = {
        {移动方向::上, hs::Ref(DirectionButton("Up", ui->transform(), {-2 * s + 10, 2 * s + 30}, "↑")), {}},
        {移动方向::下, hs::Ref(DirectionButton("Down", ui->transform(), {-2 * s + 10, 0 * s + 90}, "↓")), {}},
        {移动方向::左, hs::Ref(DirectionButton("Left", ui->transform(), {-3 * s + 10, 1 * s + 60}, "←")), {}},
        {移动方向::右, hs::Ref(DirectionButton("Right", ui->transform(), {-1 * s + 10, 1 * s + 60}, "→")), {}},
    };

    auto* controller = SceneObject::CreateIn(scene, "MapSceneController")->Add<MapSceneController>();
    controller->drag = hs::Ref(drag);
    controller->zoom = hs::Ref(zoom);
    controller->follow = hs::Ref(follow);
    controller->moves = hs::Ref(moves);
    controller->clickText = hs::Ref(clickText);
    controller->buttonStep = d.buttonStep;
    controller->mouse.ClickInterval = d.clickInterval;

    AddWorldAnchoredUi(scene, world->transform(), labels, cam, d);
}

}  // namespace hs::scenes
