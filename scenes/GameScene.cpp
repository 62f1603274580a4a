#include "scenes/GameScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/selectable.h"
#include "engine/ui/shadow.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/CameraFollow.h"
#include "game/Crane.h"
#include "game/Floor.h"
#include "game/Game.h"
#include "game/GameHud.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "game/Perfect.h"
#include "game/PhysicsGizmos.h"
#include "game/SimpleNumberRoller.h"
#include "shell/TouchSystem.h"

using namespace hs;

namespace scenes {
namespace {

/// Keeps the scene's templates alive for as long as the scene's objects.
class PrefabHolder : public Component {
public:
    std::vector<std::shared_ptr<Prefab>> prefabs;
    bool WantsLifecycle() const override { return false; }
};

std::shared_ptr<Sprite> SpriteAt(const std::string& path) { return Resources::Load<Sprite>(path); }

/// An interface object under `parent`, anchored at `anchor` (both corners) with its pivot.
RectTransform* UiObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                        Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_anchorMin(anchor);
    rt->set_anchorMax(anchor);
    rt->set_pivot(pivot);
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(pos);
    return rt;
}

/// An interface object that fills its parent.
RectTransform* Stretch(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_sizeDelta({0, 0});
    rt->set_anchoredPosition({0, 0});
    return rt;
}

Image* AddImage(RectTransform* rt, const std::string& sprite, Color color = Color::white(), bool raycast = false) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    if (!sprite.empty()) img->sprite = SpriteAt(sprite);
    if (img->sprite && img->sprite->border != Vector4{}) img->type = Image::Type::Sliced;
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

Text* AddText(RectTransform* rt, const std::string& s, int size, Color color = Color::white(),
              TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->set_text(s);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->verticalOverflow = VerticalWrapMode::Overflow;
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                   const std::string& caption, const std::string& sprite = "Sprite/UI/button", int fontSize = 40) {
    RectTransform* rt = UiObject(name, parent, anchor, pos, size);
    AddImage(rt, sprite, Color::white(), true);
    auto* b = rt->gameObject()->AddComponent<Button>();
    if (!caption.empty()) {
        RectTransform* label = Stretch("Text", rt);
        AddText(label, caption, fontSize, Color{0.22f, 0.16f, 0.10f, 1});
    }
    return b;
}

void OnClick(Button* b, std::function<void()> fn) { b->onClick.AddListener(std::move(fn)); }

/// A full-screen dimmer that also catches every tap, with a centred panel on it.
RectTransform* ModalPanel(const std::string& name, Transform* parent, Vector2 size, const std::string& title) {
    RectTransform* root = Stretch(name, parent);
    AddImage(root, "", Color{0, 0, 0, 0.55f}, true);
    RectTransform* panel = UiObject("Panel", root, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(panel, "Sprite/UI/panel", Color::white(), true);
    RectTransform* t = UiObject("Title", panel, {0.5f, 1}, {0, -80}, {size.x - 40, 80});
    AddText(t, title, 56, Color{0.30f, 0.20f, 0.12f, 1});
    return root;
}

std::vector<std::shared_ptr<Sprite>> HouseSprites() {
    std::vector<std::shared_ptr<Sprite>> out;
    for (int i = 0; i < 6; ++i) {
        if (auto s = SpriteAt("Sprite/House/house_" + std::to_string(i))) out.push_back(s);
    }
    return out;
}

Prefab HousePrefab(const GameSceneDesign& d) {
    return Prefab{"House", [d](Transform* parent) {
        RectTransform* rt = UiObject("House", parent, {0.5f, 0.5f}, {0, 0}, d.houseSize);
        GameObject* go = rt->gameObject();
        Image* img = AddImage(rt, "", Color::white(), false);
        auto* body = go->AddComponent<Rigidbody2D>();
        body->set_simulated(false);
        body->set_useAutoMass(false);
        body->set_mass(d.houseMass);
        body->set_gravityScale(d.houseGravityScale);
        body->set_collisionDetectionMode(CollisionDetectionMode2D::Continuous);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->set_size(d.houseSize);
        box->set_sharedMaterial(PhysicsMaterial2D{d.houseFriction, d.houseBounciness});
        RectTransform* label = Stretch("Friction", rt);
        Text* text = AddText(label, "0", 40, Color{1, 1, 1, 0.9f});
        auto* house = go->AddComponent<House>();
        house->sprites = HouseSprites();
        house->Image = img;
        house->Body = body;
        house->Collider = box;
        house->文本 = text;
        return go;
    }};
}

Prefab PerfectPrefab(const GameSceneDesign& d) {
    return Prefab{"Perfect", [d](Transform* parent) {
        RectTransform* rt = UiObject("Perfect", parent, {0.5f, 0.5f}, {0, 0}, {700, 140});
        Text* text = AddText(rt, "", d.perfectFontSize, Color{1.0f, 0.84f, 0.25f, 0.0f});
        text->fontStyle = FontStyle::Bold;
        // A dark rim keeps the gold readable over any house colour.
        auto* rim = rt->gameObject()->AddComponent<Outline>();
        rim->effectColor = Color{0.42f, 0.20f, 0.05f, 1};
        rim->effectDistance = {4, 4};
        auto* p = rt->gameObject()->AddComponent<Perfect>();
        p->Text = text;
        p->动画时间 = d.perfectSeconds;
        return rt->gameObject();
    }};
}

}  // namespace

void BuildGameScene(Scene& scene, const GameSceneDesign& d) {
    // Templates live as long as the scene's objects that use them.
    auto housePrefab = std::make_shared<Prefab>(HousePrefab(d));
    auto perfectPrefab = std::make_shared<Prefab>(PerfectPrefab(d));

    Physics2D::velocityIterations = d.velocityIterations;
    Physics2D::positionIterations = d.positionIterations;
    Physics2D::subSteps = d.subSteps;

    // Camera.
    GameObject* camGo = GameObject::CreateIn(scene, "MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = d.orthographicSize;
    cam->backgroundColor = d.skyColor;
    camGo->transform()->set_position({0, 5, -10});
    auto* follow = camGo->AddComponent<CameraFollow>();
    follow->触发阈值 = d.触发阈值;

    GameObject::CreateIn(scene, "EventSystem")->AddComponent<EventSystem>();
    GameObject::CreateIn(scene, "TouchSystem")->AddComponent<TouchSystem>();

    // The sky behind everything, fixed to the view.
    {
        GameObject* go = GameObject::CreateIn(scene, "Backdrop");
        go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
        canvas->worldCamera = cam;
        canvas->planeDistance = 500;
        canvas->sortingOrder = -100;
        AddImage(Stretch("Sky", go->transform()), "Sprite/Scene/sky");
    }

    // The play field: a world canvas, 1 canvas pixel = 1/320 world unit, centred on the origin.
    const float ppu = d.canvasPixelsPerUnit;
    GameObject* world = GameObject::CreateIn(scene, "World");
    auto* worldRect = world->AddComponent<RectTransform>();
    auto* worldCanvas = world->AddComponent<Canvas>();
    worldCanvas->set_renderMode(RenderMode::WorldSpace);
    worldCanvas->worldCamera = cam;
    worldRect->set_sizeDelta({720, 1280});
    worldRect->set_pivot({0.5f, 0.5f});
    worldRect->set_position({0, 0, 0});
    worldRect->set_localScale({1 / ppu, 1 / ppu, 1 / ppu});
    Transform* field = world->transform();
    const Vector2 centre{0.5f, 0.5f};

    {
        RectTransform* city = UiObject("City", field, centre, {0, d.floorTopY * ppu}, {2400, 300}, {0.5f, 0});
        AddImage(city, "Sprite/Scene/city");
    }

    // Ground and floor: the collider is much wider than the picture so that no house falls past it.
    {
        RectTransform* ground = UiObject("Floor", field, centre, {0, d.floorTopY * ppu}, {2400, d.floorDepth * ppu},
                                         {0.5f, 1});
        AddImage(ground, "Sprite/Scene/ground");
        auto* box = ground->gameObject()->AddComponent<BoxCollider2D>();
        box->set_size({d.floorWidth * ppu, d.floorDepth * ppu});
        box->set_offset({0, -d.floorDepth * ppu * 0.5f});
        box->set_sharedMaterial(PhysicsMaterial2D{d.floorFriction, 0});
        ground->gameObject()->AddComponent<Floor>();
    }

    // Houses and the praise popups are made under the controller.
    {
        RectTransform* rt = UiObject("Houses", field, centre, {0, 0}, {0, 0});
        auto* hc = rt->gameObject()->AddComponent<HouseController>();
        hc->房子预制体 = housePrefab.get();
        hc->完美预制体 = perfectPrefab.get();
        hc->完美 = rt->gameObject();
    }

    // Crane: the rectangle grows from a fixed bottom; the jib and the gear ride on its top.
    {
        RectTransform* rect = UiObject("Crane", field, centre, {0, d.craneRectBottomY * ppu},
                                       {d.craneRectWidth, d.craneRectHeight}, {0.5f, 0});
        RectTransform* jib = UiObject("Jib", rect, {0.5f, 1}, {0, 40}, {2400, 80});
        AddImage(jib, "Sprite/Crane/arm");
        RectTransform* gear = UiObject("Gear", rect, {0.5f, 1}, {0, 0}, {150, 150});
        // The rope runs along the gear's x axis, which the swing turns to the current angle.
        const float houseHalf = d.houseSize.y * 0.5f;
        const float ropeLen = d.吊钩距离 * ppu - houseHalf - 40;
        RectTransform* rope = UiObject("Rope", gear, centre, {0, 0}, {ropeLen, 10}, {0, 0.5f});
        AddImage(rope, "Sprite/Crane/rope");
        RectTransform* hook = UiObject("Hook", rope, {1, 0.5f}, {20, 0}, {64, 64});
        hook->set_localRotation(Quaternion::Euler(0, 0, 90));
        AddImage(hook, "Sprite/Crane/hook");
        AddImage(gear, "Sprite/Crane/gear");
        auto* crane = rect->gameObject()->AddComponent<Crane>();
        crane->Body = jib->gameObject();
        crane->吊机齿轮 = gear->gameObject();
        crane->中心角度 = d.中心角度;
        crane->半角范围 = d.半角范围;
        crane->单次动画时长 = d.单次动画时长;
        crane->吊钩距离 = d.吊钩距离;
        crane->当前角度 = d.中心角度;
        crane->Rect = rect;
    }

    // The overlay: height, buttons, hint, game-over and pause views.
    GameObject* hud = GameObject::CreateIn(scene, "HUD");
    hud->AddComponent<RectTransform>();
    auto* hudCanvas = hud->AddComponent<Canvas>();
    hudCanvas->set_renderMode(RenderMode::ScreenSpaceOverlay);
    hudCanvas->sortingOrder = 10;
    auto* scaler = hud->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    Transform* ui = hud->transform();

    // Height and best height share one pill above the crane's jib.
    RectTransform* pill = UiObject("HeightBack", ui, {0.5f, 1}, {0, -72}, {380, 108});
    AddImage(pill, "Sprite/UI/panel", Color{0, 0, 0, 0.35f});
    RectTransform* heightRt = UiObject("HeightText", ui, {0.5f, 1}, {0, -56}, {600, 64});
    Text* heightText = AddText(heightRt, "高度  0M", 46);
    auto* roller = heightRt->gameObject()->AddComponent<SimpleNumberRoller>();
    roller->targetText = heightText;
    RectTransform* bestRt = UiObject("Best", ui, {0.5f, 1}, {0, -104}, {600, 34});
    Text* bestText = AddText(bestRt, GameSystem::最高str(), 24, Color{1, 1, 1, 0.85f});
    bestRt->gameObject()->AddComponent<BestHeightLabel>()->text = bestText;

    Button* back = MakeButton("Return", ui, {0, 1}, {72, -70}, {92, 92}, "", "Sprite/UI/back_arrow");
    Button* pauseBtn = MakeButton("PauseButton", ui, {1, 1}, {-72, -70}, {92, 92}, "", "Sprite/UI/pause");

    RectTransform* hintRt = UiObject("Hint", ui, {0.5f, 0.3f}, {0, 0}, {420, 76});
    AddImage(hintRt, "Sprite/UI/panel", Color{0, 0, 0, 0.3f});
    AddText(Stretch("Text", hintRt), "点击屏幕放下房子", 38, Color{1, 1, 1, 1});
    hintRt->gameObject()->AddComponent<DropHint>();
    auto* hintGroup = hintRt->gameObject()->AddComponent<CanvasGroup>();
    hintGroup->blocksRaycasts = false;
    DOFade(hintGroup, 0.45f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);

    RectTransform* over = ModalPanel("GameOver", ui, {560, 560}, "游戏结束");
    Transform* overPanel = over->Find("Panel");
    auto* overView = over->gameObject()->AddComponent<GameOverView>();
    overView->高度 = AddText(UiObject("Height", overPanel, {0.5f, 1}, {0, -190}, {500, 70}), "", 48,
                            Color{0.35f, 0.24f, 0.14f, 1});
    overView->最高 = AddText(UiObject("Best", overPanel, {0.5f, 1}, {0, -260}, {500, 50}), "", 32,
                            Color{0.45f, 0.34f, 0.22f, 1});
    Button* again = MakeButton("Again", overPanel, {0.5f, 0}, {0, 110}, {320, 110}, "再来一次");
    over->gameObject()->SetActive(false);

    RectTransform* pauseView = ModalPanel("PauseView", ui, {520, 500}, "已暂停");
    Transform* pausePanel = pauseView->Find("Panel");
    Button* resume = MakeButton("Resume", pausePanel, {0.5f, 0.5f}, {0, 10}, {320, 100}, "继续");
    Button* restart = MakeButton("Restart", pausePanel, {0.5f, 0.5f}, {0, -130}, {320, 100}, "重新开始");
    pauseView->gameObject()->SetActive(false);

    // Controllers.
    GameObject* sys = GameObject::CreateIn(scene, "GameSystem");
    auto* gs = sys->AddComponent<GameSystem>();
    gs->游戏结束界面 = over->gameObject();
    gs->高度text = roller;
    gs->返回按钮 = back;
    auto* pause = sys->AddComponent<GamePause>();
    pause->暂停界面 = pauseView->gameObject();
    Ref<GamePause> pauseRef(pause);
    gs->返回回调 = [pauseRef] {
        if (pauseRef) pauseRef->Pause();
    };
    // Playing again reloads this very scene (tests build it under another name).
    auto reload = [name = scene.name()] { SceneManager::LoadScene(name); };
    OnClick(pauseBtn, [pauseRef] {
        if (pauseRef) pauseRef->Toggle();
    });
    OnClick(resume, [pauseRef] {
        if (pauseRef) pauseRef->Resume();
    });
    OnClick(restart, reload);
    OnClick(again, reload);
    auto* game = sys->AddComponent<Game>();
    game->MainCanvas = hudCanvas;
    game->WorldUI_Camera = cam;
    sys->AddComponent<PhysicsGizmos>();
    auto* keys = sys->AddComponent<GameKeys>();
    keys->restart = reload;
    keys->quit = [] { Application::Quit(); };

    // The scene's objects hold the templates.
    sys->AddComponent<PrefabHolder>()->prefabs = {housePrefab, perfectPrefab};
}

void RegisterScenes() {
    SceneManager::RegisterScene(kGameSceneName, [](Scene& s) { BuildGameScene(s); });
}

}  // namespace scenes
