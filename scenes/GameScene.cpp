#include "scenes/GameScene.h"
#include "scenes/SceneKit.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/pressable.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"
#include "game/CameraFollow.h"
#include "game/Crane.h"
#include "game/Floor.h"
#include "game/Game.h"
#include "game/GameEffects.h"
#include "game/GameHud.h"
#include "game/GamePause.h"
#include "game/GameSetting.h"
#include "game/GameSystem.h"
#include "game/GameTape.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "game/LevelRun.h"
#include "game/Levels.h"
#include "game/Perfect.h"
#include "game/PhysicsGizmos.h"
#include "game/SimpleNumberRoller.h"
#include "game/SkyBackdrop.h"
#include "game/Wind.h"
#include "shell/Diagnostics.h"
#include "shell/DisplaySettings.h"
#include "shell/TouchSystem.h"
#include "toolkit/EffectButton.h"
#include "toolkit/FitInParent.h"
#include "toolkit/Tip.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::scenes::kit;
using namespace hs::toolkit;
using namespace hs::game;

namespace hs::scenes {
namespace {

/// Keeps the scene's templates alive for as long as the scene's objects.
class TemplateHolder : public Component {
public:
    std::vector<std::shared_ptr<Template>> templates;
    bool WantsLifecycle() const override { return false; }
};

std::shared_ptr<Sprite> SpriteAt(const std::string& path) { return Resources::Load<Sprite>(path); }

template <class B = Button>
B* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
              const std::string& caption, const std::string& sprite = "Sprite/UI/button", int fontSize = 40) {
    UiRect* rt = UiObject(name, parent, anchor, pos, size);
    AddImage(rt, sprite, Color::white(), true);
    auto* b = rt->sceneObject()->Add<B>();
    // Hover grow (computer mode), click punch and the click sound.
    auto* effect = rt->sceneObject()->Add<UI_Button>();
    if (!caption.empty()) {
        UiRect* label = Stretch("Text", rt);
        effect->ButtonText = hs::Ref(AddText(label, caption, fontSize, Color{0.22f, 0.16f, 0.10f, 1}));
        effect->默认文字 = caption;
        effect->失效文字 = caption;
    }
    return b;
}

void OnClick(Button* b, std::function<void()> fn) { b->onClick.Add(std::move(fn)); }

/// A full-screen dimmer that also catches every tap, with a centred panel on it.
UiRect* ModalPanel(const std::string& name, Transform* parent, Vector2 size, const std::string& title) {
    UiRect* root = Stretch(name, parent);
    AddImage(root, "", Color{0, 0, 0, 0.55f}, true);
    UiRect* panel = UiObject("Panel", root, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(panel, "Sprite/UI/panel", Color::white(), true);
    UiRect* t = UiObject("Title", panel, {0.5f, 1}, {0, -80}, {size.x - 40, 80});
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

Template HouseTemplate(const GameSceneDesign& d) {
    return Template{"House", [d](Transform* parent) {
                        UiRect* rt = UiObject("House", parent, {0.5f, 0.5f}, {0, 0}, d.houseSize);
                        SceneObject* go = rt->sceneObject();
                        Image* img = AddImage(rt, "", Color::white(), false);
                        auto* body = go->Add<RigidBody>();
                        body->set_simulated(false);
                        body->set_massFromShapes(false);
                        body->set_mass(d.houseMass);
                        body->set_gravityScale(d.houseGravityScale);
                        body->set_detection(CollisionDetection::Continuous);
                        auto* box = go->Add<BoxCollider>();
                        box->set_size(d.houseSize);
                        box->set_material(SurfaceMaterial{d.houseFriction, d.houseBounciness});
                        UiRect* label = Stretch("Friction", rt);
                        Text* text = AddText(label, "0", 40, Color{1, 1, 1, 0.9f});
                        auto* house = go->Add<House>();
                        house->sprites = HouseSprites();
                        house->Image = hs::Ref(img);
                        house->Body = hs::Ref(body);
                        house->Collider = hs::Ref(box);
                        house->文本 = hs::Ref(text);
                        return go;
                    }};
}

Template PerfectTemplate(const GameSceneDesign& d) {
    return Template{"Perfect", [d](Transform* parent) {
                        UiRect* rt = UiObject("Perfect", parent, {0.5f, 0.5f}, {0, 0}, {960, 170});
                        // Full alpha from the first frame, large, on a thick dark rim: readable over the sky, the
                        // city and any house colour.
                        Text* text = AddText(rt, "", d.perfectFontSize, Color{1.0f, 0.86f, 0.28f, 1.0f});
                        text->fontStyle = FontStyle::Bold;
                        auto* rim = rt->sceneObject()->Add<Outline>();
                        rim->color = Color{0.24f, 0.10f, 0.02f, 1};
                        rim->offset = {6, 6};
                        rim->followAlpha = true;
                        auto* p = rt->sceneObject()->Add<Perfect>();
                        p->Text = hs::Ref(text);
                        p->动画时间 = d.perfectSeconds;
                        return rt->sceneObject();
                    }};
}

/// The sky by height on the backdrop canvas: one picture for the town's sky, the high sky, dusk
/// and night, and the clouds of the cloud band (SkyBackdrop blends and moves them).
void BuildSky(SceneObject* backdrop, Camera* cam) {
    Transform* root = backdrop->transform();
    auto* sky = backdrop->Add<SkyBackdrop>();
    sky->相机 = hs::Ref(cam);
    sky->起点Y = 5;
    sky->天空 = hs::Ref(AddImage(Stretch("Sky", root), "Sprite/Scene/sky"));
    sky->城镇图 = sky->天空->sprite;
    sky->高空图 = SpriteAt("Sprite/Scene/sky_high");
    sky->黄昏图 = SpriteAt("Sprite/Scene/sky_dusk");
    sky->夜空图 = SpriteAt("Sprite/Scene/sky_night");
    sky->云图 = SpriteAt("Sprite/Scene/cloud");
    // Clouds at fixed places in their own space, so every game passes the same ones; each drifts
    // sideways by its own pixels for each unit the camera climbs.
    struct Puff {
        float x, height, scale, drift;
    };
    // Few and not too large: each is a picture blended over the sky in every frame it shows.
    const Puff puffs[] = {
        {-200, 0.5f, 0.75f, 22}, {170, 5.0f, 0.55f, -15}, {-60, 9.5f, 0.8f, 18}, {230, 14.0f, 0.6f, -20}};
    for (const Puff& p : puffs) {
        UiRect* rt = UiObject("Cloud", root, {0.5f, 0.5f}, {p.x, 0}, {320 * p.scale, 150 * p.scale});
        SkyBackdrop::云 c;
        c.rect = hs::Ref(rt);
        c.image = hs::Ref(AddImage(rt, "Sprite/Scene/cloud"));
        c.高度 = p.height;
        c.x = p.x;
        c.漂移 = p.drift;
        rt->sceneObject()->SetActive(false);
        sky->云朵.push_back(c);
    }
}

/// Three stars in a row under `parent`, dim until earned.
std::array<Image*, 3> StarRow(Transform* parent, Vector2 anchor, Vector2 pos, float size, float gap) {
    std::array<Image*, 3> out{};
    for (int i = 0; i < 3; ++i) {
        UiRect* rt =
            UiObject("Star" + std::to_string(i), parent, anchor, {pos.x + (i - 1) * (size + gap), pos.y}, {size, size});
        out[i] = AddImage(rt, "Sprite/UI/star");
    }
    return out;
}

/// "回放" under the height pill while a replay shows; it takes no tap.
SceneObject* ReplayMark(Transform* ui) {
    UiRect* mark = UiObject("ReplayMark", ui, {0.5f, 1}, {0, -160}, {150, 56});
    AddImage(mark, "Sprite/UI/panel", Color{0.78f, 0.16f, 0.12f, 0.9f});
    AddText(Stretch("Text", mark), "回放", 34, Color{1, 1, 1, 1})->fontStyle = FontStyle::Bold;
    auto* group = mark->sceneObject()->Add<UiGroup>();
    group->blocksPointer = false;
    mark->sceneObject()->SetActive(false);
    return mark->sceneObject();
}

/// 复制挑战链接 under the game-over panel: the game just played, for a friend.
Button* ShareButton(UiRect* over) {
    return MakeButton("ShareButton", over, {0.5f, 0.5f}, {0, -350}, {340, 84}, "复制挑战链接", "Sprite/UI/button", 32);
}

}  // namespace

GameSceneDesign DesignForLevel(const GameSceneDesign& design, const 关卡设定& level) {
    GameSceneDesign d = design;
    d.单次动画时长 = level.摆动时长;
    d.半角范围 = level.摆动半角;
    d.houseSize.x = design.houseSize.x * level.房子宽度;
    d.houseMass = level.房子质量;
    return d;
}

void BuildGameScene(Scene& scene, const GameSceneDesign& design) {
    // The game's seed and level first: whatever the scene draws while it is built follows them.
    GameTape::开局();
    // The level of the coming game (0: the endless game, the design as given).
    const int32_t levelNo = 关卡选择::待玩关卡;
    const 关卡设定& level = 关卡表::Current().设定(levelNo);
    // A level the table does not have (a replay made with another table) plays the endless design.
    const GameSceneDesign d = &level != &关卡表::无尽() ? DesignForLevel(design, level) : design;
    // Templates live as long as the scene's objects that use them.
    auto houseTemplate = std::make_shared<Template>(HouseTemplate(d));
    auto perfectTemplate = std::make_shared<Template>(PerfectTemplate(d));

    Physics::velocityIterations = d.velocityIterations;
    Physics::positionIterations = d.positionIterations;
    Physics::subSteps = d.subSteps;

    // Camera.
    SceneObject* camGo = SceneObject::CreateIn(scene, "MainCamera");
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->orthoSize = d.orthoSize;
    cam->clearColor = d.skyColor;
    camGo->transform()->set_position({0, 5, -10});
    auto* follow = camGo->Add<CameraFollow>();
    follow->触发阈值 = d.触发阈值;
    // The play field keeps out of the unsafe bands like the overlay: with a notch the crane would
    // otherwise sit under the height counter that the band pushed down.
    camGo->Add<SafeAreaCamera>();

    SceneObject::CreateIn(scene, "PointerRouter")->Add<PointerRouter>();
    SceneObject::CreateIn(scene, "TouchSystem")->Add<TouchSystem>();

    // The sky behind everything, fixed to the view.
    {
        SceneObject* go = SceneObject::CreateIn(scene, "Backdrop");
        go->Add<UiRect>();
        auto* canvas = go->Add<Canvas>();
        canvas->set_mode(CanvasMode::Camera);
        canvas->camera = hs::Ref(cam);
        canvas->planeDistance = 500;
        canvas->order = -100;
        BuildSky(go, cam);
    }

    // The play field: a world canvas, 1 canvas pixel = 1/320 world unit, centred on the origin.
    const float ppu = d.canvasPixelsPerUnit;
    SceneObject* world = SceneObject::CreateIn(scene, "World");
    auto* worldRect = world->Add<UiRect>();
    auto* worldCanvas = world->Add<Canvas>();
    worldCanvas->set_mode(CanvasMode::World);
    worldCanvas->camera = hs::Ref(cam);
    worldRect->set_extraSize({720, 1280});
    worldRect->set_pivot({0.5f, 0.5f});
    worldRect->set_position({0, 0, 0});
    worldRect->set_localScale({1 / ppu, 1 / ppu, 1 / ppu});
    Transform* field = world->transform();
    const Vector2 centre{0.5f, 0.5f};

    {
        UiRect* city = UiObject("City", field, centre, {0, d.floorTopY * ppu}, {2400, 300}, {0.5f, 0});
        AddSceneryBand(city, "Sprite/Scene/city");
    }

    // Ground and floor: the collider is much wider than the picture so that no house falls past it.
    {
        UiRect* ground =
            UiObject("Floor", field, centre, {0, d.floorTopY * ppu}, {2400, d.floorDepth * ppu}, {0.5f, 1});
        AddSceneryBand(ground, "Sprite/Scene/ground");
        auto* box = ground->sceneObject()->Add<BoxCollider>();
        box->set_size({d.floorWidth * ppu, d.floorDepth * ppu});
        box->set_offset({0, -d.floorDepth * ppu * 0.5f});
        box->set_material(SurfaceMaterial{d.floorFriction, 0});
        ground->sceneObject()->Add<Floor>();
    }

    // The dust of the landings, behind the houses: it billows out at their sides and never
    // covers the praise.
    UiRect* effectsLayer = UiObject("Effects", field, centre, {0, 0}, {0, 0});

    // Houses and the praise popups (with the bursts under them) are made under the controller.
    {
        UiRect* rt = UiObject("Houses", field, centre, {0, 0}, {0, 0});
        auto* hc = rt->sceneObject()->Add<HouseController>();
        hc->房子预制体 = houseTemplate.get();
        hc->完美预制体 = perfectTemplate.get();
        hc->完美 = hs::Ref(rt->sceneObject());
    }

    // Crane: the rectangle grows from a fixed bottom; the jib and the gear ride on its top.
    {
        UiRect* rect = UiObject("Crane", field, centre, {0, d.craneRectBottomY * ppu},
                                {d.craneRectWidth, d.craneRectHeight}, {0.5f, 0});
        UiRect* jib = UiObject("Jib", rect, {0.5f, 1}, {0, 40}, {2400, 80});
        AddImage(jib, "Sprite/Crane/arm");
        UiRect* gear = UiObject("Gear", rect, {0.5f, 1}, {0, 0}, {150, 150});
        // The rope runs along the gear's x axis, which the swing turns to the current angle.
        const float houseHalf = d.houseSize.y * 0.5f;
        const float ropeLen = d.吊钩距离 * ppu - houseHalf - 40;
        UiRect* rope = UiObject("Rope", gear, centre, {0, 0}, {ropeLen, 10}, {0, 0.5f});
        AddImage(rope, "Sprite/Crane/rope");
        UiRect* hook = UiObject("Hook", rope, {1, 0.5f}, {20, 0}, {64, 64});
        hook->set_localRotation(Quaternion::FromEuler(0, 0, 90));
        AddImage(hook, "Sprite/Crane/hook");
        AddImage(gear, "Sprite/Crane/gear");
        auto* crane = rect->sceneObject()->Add<Crane>();
        crane->Body = hs::Ref(jib->sceneObject());
        crane->吊机齿轮 = hs::Ref(gear->sceneObject());
        crane->中心角度 = d.中心角度;
        crane->半角范围 = d.半角范围;
        crane->单次动画时长 = d.单次动画时长;
        crane->吊钩距离 = d.吊钩距离;
        crane->当前角度 = d.中心角度;
        crane->Rect = hs::Ref(rect);
        // A level whose swing speeds up builds each swing anew with the sweep time of the moment.
        crane->每轮重算 = levelNo > 0 && level.提速 > 0;
    }

    // The best height of the game's start across the field (RecordMoment places and fades it).
    // As wide as the widest screen's view (37 world units): a bright line on a dark band,
    // readable over the sky and the houses.
    UiRect* bestLine = UiObject("BestLine", field, centre, {0, 0}, {12000, 34});
    {
        bestLine->sceneObject()->Add<UiGroup>()->blocksPointer = false;
        AddImage(bestLine, "", Color{0.20f, 0.12f, 0.05f, 0.35f});
        AddImage(UiObject("Line", bestLine, {0.5f, 0.5f}, {0, 0}, {12000, 12}), "", Color{1.0f, 0.90f, 0.35f, 1});
        // The figure beside the tower, clear of the houses.
        UiRect* label = UiObject("Label", bestLine, {0.5f, 0.5f}, {270, 84}, {900, 130}, {0, 0.5f});
        Text* t = AddText(label, "", 104, Color{1.0f, 0.90f, 0.35f, 1}, Alignment::MiddleLeft);
        t->fontStyle = FontStyle::Bold;
        auto* rim = label->sceneObject()->Add<Outline>();
        rim->color = Color{0.20f, 0.12f, 0.05f, 0.9f};
        rim->offset = {7, 7};
    }

    // The overlay: height, buttons, hint, game-over and pause views.
    SceneObject* hud = SceneObject::CreateIn(scene, "HUD");
    hud->Add<UiRect>();
    auto* hudCanvas = hud->Add<Canvas>();
    hudCanvas->set_mode(CanvasMode::Overlay);
    hudCanvas->order = 10;
    auto* scaler = hud->Add<CanvasScale>();
    scaler->scaleMode = CanvasScale::ScaleMode::FitScreen;
    scaler->designSize = {720, 1280};
    scaler->widthHeightBlend = 0.5f;
    Transform* ui = hud->transform();

    // The flash of a perfect, under the rest of the overlay; it never takes a tap.
    UiRect* flashRt = Stretch("Flash", ui);
    Image* flash = AddImage(flashRt, "", Color{1, 0.97f, 0.85f, 0}, false);

    // Height and best height share one pill above the crane's jib.
    UiRect* pill = UiObject("HeightBack", ui, {0.5f, 1}, {0, -72}, {380, 108});
    AddImage(pill, "Sprite/UI/panel", Color{0, 0, 0, 0.35f});
    UiRect* heightRt = UiObject("HeightText", ui, {0.5f, 1}, {0, -56}, {600, 64});
    Text* heightText = AddText(heightRt, "高度  0M", 46);
    auto* roller = heightRt->sceneObject()->Add<SimpleNumberRoller>();
    roller->targetText = hs::Ref(heightText);
    UiRect* bestRt = UiObject("Best", ui, {0.5f, 1}, {0, -104}, {600, 34});
    Text* bestText = AddText(bestRt, GameSystem::最高str(), 24, Color{1, 1, 1, 0.85f});
    bestRt->sceneObject()->Add<BestHeightLabel>()->text = hs::Ref(bestText);
    SceneObject* replayMark = ReplayMark(ui);

    // The combo-lost cue, under the pill.
    UiRect* lostRt = UiObject("ComboLost", ui, {0.5f, 1}, {0, -178}, {640, 60});
    Text* lostText = AddText(lostRt, "", 40, Color{1.0f, 0.55f, 0.45f, 0});
    lostText->fontStyle = FontStyle::Bold;
    {
        auto* rim = lostRt->sceneObject()->Add<Outline>();
        rim->color = Color{0.18f, 0.06f, 0.04f, 1};
        rim->offset = {3, 3};
    }

    // The record banner: a ribbon across the upper third, shown once per game.
    // Between the hanging house and the top of the tower.
    UiRect* banner = UiObject("RecordBanner", ui, {0.5f, 0.6f}, {0, 0}, {620, 170});
    {
        auto* g = banner->sceneObject()->Add<UiGroup>();
        g->blocksPointer = false;
        AddImage(banner, "Sprite/UI/panel", Color{0.86f, 0.24f, 0.16f, 0.96f});
    }
    UiRect* bannerTitle = UiObject("Title", banner, {0.5f, 1}, {0, -64}, {600, 96});
    Text* bannerText = AddText(bannerTitle, "新纪录!", 80, Color{1.0f, 0.93f, 0.55f, 1});
    bannerText->fontStyle = FontStyle::Bold;
    {
        auto* rim = bannerTitle->sceneObject()->Add<Outline>();
        rim->color = Color{0.35f, 0.05f, 0.02f, 1};
        rim->offset = {5, 5};
    }
    Text* bannerSub = AddText(UiObject("Sub", banner, {0.5f, 0}, {0, 36}, {600, 44}), "", 32, Color::white());

    Button* back = MakeButton("Return", ui, {0, 1}, {72, -70}, {92, 92}, "", "Sprite/UI/back_arrow");
    Button* pauseBtn = MakeButton("PauseButton", ui, {1, 1}, {-72, -70}, {92, 92}, "", "Sprite/UI/pause");

    // Toasts (Game.提示) stack under the height pill, over the rest of the overlay (moved last
    // below); they never take a tap.
    UiRect* tips = ToastColumn(ui, d.toastTop, d.toastLimit);

    UiRect* hintRt = UiObject("Hint", ui, {0.5f, 0.3f}, {0, 0}, {420, 76});
    AddImage(hintRt, "Sprite/UI/panel", Color{0, 0, 0, 0.3f});
    AddText(Stretch("Text", hintRt), "点击屏幕放下房子", 38, Color{1, 1, 1, 1});
    hintRt->sceneObject()->Add<DropHint>();
    auto* hintGroup = hintRt->sceneObject()->Add<UiGroup>();
    hintGroup->blocksPointer = false;
    TweenFade(hintGroup, 0.45f, 0.8f).Curve(Ease::InOutSine).Loops(-1, LoopMode::PingPong);

    // A level: its number and goal, the wind sock where it blows, and the clear moment's view in
    // the middle of the screen.
    Text* levelLabel = nullptr;
    SceneObject* clearView = nullptr;
    UiGroup* clearGroup = nullptr;
    Text* clearText = nullptr;
    std::array<Image*, 3> clearStars{};
    if (levelNo > 0) {
        // At the foot of the screen: the top is the crane's, and in landscape the hanging house's.
        UiRect* lr = UiObject("LevelLabel", ui, {0.5f, 0}, {0, 40}, {400, 44});
        AddImage(lr, "Sprite/UI/panel", Color{0, 0, 0, 0.28f});
        levelLabel = AddText(Stretch("Text", lr), "", 28, Color{1, 1, 1, 0.95f});
        UiRect* cv = UiObject("LevelClear", ui, {0.5f, 0.62f}, {0, 0}, {520, 260});
        clearView = cv->sceneObject();
        clearGroup = clearView->Add<UiGroup>();
        clearGroup->blocksPointer = false;
        AddImage(cv, "Sprite/UI/panel", Color{0, 0, 0, 0.45f});
        clearText =
            AddText(UiObject("Text", cv, {0.5f, 1}, {0, -70}, {480, 100}), "过关!", 84, Color{1.0f, 0.84f, 0.25f, 1});
        clearText->fontStyle = FontStyle::Bold;
        auto* rim = clearText->sceneObject()->Add<Outline>();
        rim->color = Color{0.42f, 0.20f, 0.05f, 1};
        rim->offset = {4, 4};
        clearStars = StarRow(cv, {0.5f, 0}, {0, 75}, 86, 18);
        clearView->SetActive(false);
    }
    if (levelNo > 0 && level.有风()) {
        // The pole stands in the middle, so the sock streams out to either side within the panel.
        UiRect* sockRt = UiObject("WindSock", ui, {0, 1}, {120, -250}, {200, 150});
        AddImage(Stretch("Back", sockRt), "Sprite/UI/panel", Color{0, 0, 0, 0.25f});
        AddImage(UiObject("Pole", sockRt, {0.5f, 0}, {0, 42}, {18, 96}, {0.5f, 0}), "Sprite/UI/wind_pole");
        UiRect* bag = UiObject("Sock", sockRt, {0.5f, 0}, {4, 126}, {86, 36}, {0, 0.5f});
        AddImage(bag, "Sprite/UI/wind_sock");
        Text* sockText = AddText(UiObject("Text", sockRt, {0.5f, 0}, {0, 20}, {190, 30}), "", 24, Color::white());
        auto* sock = sockRt->sceneObject()->Add<WindSock>();
        sock->风袋 = hs::Ref(bag);
        sock->文字 = hs::Ref(sockText);
        auto* blocks = sockRt->sceneObject()->Add<UiGroup>();
        blocks->blocksPointer = false;
    }

    UiRect* over = ModalPanel("GameOver", ui, {600, 800}, "游戏结束");
    Transform* overPanel = over->Find("Panel");
    // Whole on a landscape screen too.
    overPanel->sceneObject()->Add<FitInParent>();
    auto* overView = over->sceneObject()->Add<GameOverView>();
    BuildGameOverResults(overView, overPanel);
    auto* again = MakeButton<ReadyButton>("Again", overPanel, {0.5f, 0}, {120, 110}, {230, 110}, "再来一次");
    overView->再来一次 = hs::Ref(again);
    auto* toLobby = MakeButton<ReadyButton>("ToLobby", overPanel, {0.5f, 0}, {-130, 110}, {230, 110}, "返回大厅");
    overView->返回大厅 = hs::Ref(toLobby);
    Button* share = ShareButton(over);
    over->sceneObject()->SetActive(false);

    UiRect* pauseView = ModalPanel("PauseView", ui, {520, 500}, "已暂停");
    Transform* pausePanel = pauseView->Find("Panel");
    Button* resume = MakeButton("Resume", pausePanel, {0.5f, 0.5f}, {0, 10}, {320, 100}, "继续");
    Button* restart = MakeButton("Restart", pausePanel, {0.5f, 0.5f}, {0, -130}, {320, 100}, "重新开始");
    pauseView->sceneObject()->SetActive(false);

    // Controllers.
    SceneObject* sys = SceneObject::CreateIn(scene, "GameSystem");
    auto* gs = sys->Add<GameSystem>();
    gs->游戏结束界面 = hs::Ref(over->sceneObject());
    gs->高度text = hs::Ref(roller);
    gs->返回按钮 = hs::Ref(back);
    auto* pause = sys->Add<GamePause>();
    pause->暂停界面 = hs::Ref(pauseView->sceneObject());
    Ref<GamePause> pauseRef(pause);
    // Playing again reloads this very scene (tests build it under another name).
    auto reload = [name = scene.name()] { Scenes::Load(name); };
    OnClick(pauseBtn, [pauseRef] {
        if (pauseRef) pauseRef->Toggle();
    });
    OnClick(resume, [pauseRef] {
        if (pauseRef) pauseRef->Resume();
    });
    OnClick(restart, reload);
    OnClick(again, reload);
    OnClick(toLobby, [] {
        if (GameSystem::Instance) GameSystem::Instance->返回大厅();
    });
    if (levelNo > 0) {
        auto* run = sys->Add<LevelRun>();
        run->关卡 = levelNo;
        run->设定 = level;
        run->关卡标签 = hs::Ref(levelLabel);
        run->过关界面 = hs::Ref(clearView);
        run->过关透明 = hs::Ref(clearGroup);
        run->过关文字 = hs::Ref(clearText);
        for (size_t i = 0; i < clearStars.size(); ++i) run->过关星星[i] = hs::Ref(clearStars[i]);
        if (level.有风()) {
            auto* wind = sys->Add<Wind>();
            wind->风力 = level.风力;
            wind->阵风 = level.阵风;
            wind->风向随机 = level.风向随机;
        }
    }
    auto* game = sys->Add<Game>();
    game->MainCanvas = hs::Ref(hudCanvas);
    game->WorldUI_Camera = hs::Ref(cam);
    sys->Add<PhysicsGizmos>();
    auto* effects = sys->Add<GameEffects>();
    effects->世界层 = hs::Ref(effectsLayer->transform());
    effects->相机 = hs::Ref(cam);
    effects->闪光 = hs::Ref(flash);
    effects->中断文本 = hs::Ref(lostText);
    auto* record = sys->Add<RecordMoment>();
    record->线 = hs::Ref(bestLine->transform());
    record->线文本 = hs::Ref(bestLine->Find("Label")->sceneObject()->Get<Text>());
    record->横幅 = hs::Ref(banner->sceneObject());
    record->横幅文本 = hs::Ref(bannerSub);
    auto* keys = sys->Add<GameKeys>();
    keys->restart = reload;
    keys->quit = [] { Application::Quit(); };

    // The sound settings window, with the return to the lobby; above the game-over and pause
    // views' dimmers it would stay clickable, so it sits below them in the overlay.
    {
        GameSettingDesign sd;
        sd.buttonPos = d.settingsButtonPos;
        sd.windowTop = d.settingsWindowTop;
        sd.landscapeButtonPos = d.settingsButtonPosWide;
        sd.landscapeWindowTop = d.settingsWindowTopWide;
        sd.返回大厅按钮 = true;
        GameSetting* setting = BuildGameSettingWindow(ui, sd);
        setting->transform()->MoveToIndex(over->transform()->siblingIndex());
    }
    tips->transform()->MoveToLast();
    // The interface keeps clear of notches; the two dimmers still cover the whole screen. Where
    // the safe area is lower than the design, the overlay shrinks with the play field's view
    // (SafeAreaCamera), so the crane stays below the height counter as laid out.
    AdaptCanvasToScreen(hud, {over->sceneObject(), pauseView->sceneObject(), flashRt->sceneObject()}, true);
    BuildDiagnosticsOverlay(scene);

    // The scene's objects hold the templates.
    sys->Add<TemplateHolder>()->templates = {houseTemplate, perfectTemplate};

    // The tape comes last: it stands between the taps and the crane, which installed its own.
    auto* tape = SceneObject::CreateIn(scene, "GameTape")->Add<GameTape>();
    tape->回放标记 = hs::Ref(replayMark);
    Ref<GameTape> tapeRef(tape);
    OnClick(share, [tapeRef] {
        if (tapeRef) tapeRef->分享();
    });
}

const std::vector<std::string>& GameScenePictures() {
    static const std::vector<std::string> pictures = {
        "Sprite/Scene/sky",      "Sprite/Scene/city",     "Sprite/Scene/ground",     "Sprite/Crane/arm",
        "Sprite/Crane/rope",     "Sprite/Crane/hook",     "Sprite/Crane/gear",       "Sprite/UI/panel",
        "Sprite/UI/back_arrow",  "Sprite/UI/button",      "Sprite/UI/pause",         "Sprite/House/house_0",
        "Sprite/House/house_1",  "Sprite/House/house_2",  "Sprite/House/house_3",    "Sprite/House/house_4",
        "Sprite/House/house_5",  "Sprite/UI/settings",    "Sprite/UI/toggle_on",     "Sprite/UI/toggle_off",
        "Sprite/UI/slider_bg",   "Sprite/UI/slider_fill", "Sprite/UI/slider_handle", "Sprite/Scene/cloud",
        "Sprite/Scene/sky_high", "Sprite/Scene/sky_dusk", "Sprite/Scene/sky_night",  "Sprite/UI/star",
        "Sprite/UI/wind_sock",   "Sprite/UI/wind_pole",
    };
    return pictures;
}

}  // namespace hs::scenes
