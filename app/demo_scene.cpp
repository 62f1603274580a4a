/*
 * Builds a small playable scene in code: a camera, a static floor, falling boxes and an overlay
 * interface with a button, a slider and a toggle. DemoControls holds the shared state (box count,
 * volume, physics switch); the widget callbacks write to it, and its OnFrame turns it into the
 * status line. Space and the button both end in DropBox, which reads the physics switch when it
 * makes a box. The camera has to come first in BuildDemo, because the pictures of the floor and
 * the boxes take the primary camera as they are created.
 */
#include "app/demo_scene.h"

#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui.h"

namespace hs::app {

namespace {

// A world-space canvas picture `size` world units big on `parent`, drawn at 100 pixels per unit.
void AddWorldPicture(Transform* parent, Vector2 size, const char* spritePath, Color tint) {
    auto* go = SceneObject::Create("Picture", parent);
    auto* rt = go->Add<UiRect>();
    auto* canvas = go->Add<Canvas>();
    canvas->set_mode(CanvasMode::World);
    canvas->camera = hs::Ref(Camera::Primary());
    // The two factors cancel out: the floor's 5 x 0.5 units become a 500 x 50 canvas, and the 0.01
    // scale brings it back to 5 x 0.5 in the world. Change both together, or the picture no longer
    // matches its collider.
    rt->set_extraSize(size * 100.0f);
    rt->set_localScale({0.01f, 0.01f, 1});
    auto* img = go->Add<Image>();
    img->sprite = Resources::TryLoad<Sprite>(spritePath);
    img->color = tint;
    img->hitTarget = false;
}

// Returns the rect rather than the object, so callers can parent children to it and reach
// sceneObject() to add an image, text or widget.
UiRect* UiElement(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
    auto* go = SceneObject::Create(name, parent);
    auto* rt = go->Add<UiRect>();
    rt->set_extraSize(size);
    rt->set_offset(pos);
    return rt;
}

Text* AddLabel(Transform* parent, const std::string& text, int size, Color color = Color::white()) {
    auto* rt = UiElement(parent, "Label", {0, 0}, {0, 0});
    // Anchors at opposite corners with no extra size make the label fill its parent, so the
    // centred text follows the parent's size.
    rt->set_minAnchor({0, 0});
    rt->set_maxAnchor({1, 1});
    auto* t = rt->sceneObject()->Add<Text>();
    t->set_text(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = Alignment::Center;
    // Text lying over a button must not take the press meant for the button.
    t->hitTarget = false;
    return t;
}

// Escape or the phone's Back key leaves the demo; Space drops another box.
class DemoControls : public Component {
public:
    // Null until BuildDemo has made the label, which is after the first box drops; hence the check
    // in OnFrame.
    Text* status = nullptr;
    // Boxes dropped so far; it also picks the next drop position and the tilt.
    int boxes = 0;
    float volume = 0.8f;
    bool physicsOn = true;

    void OnFrame() override {
        if (Input::KeyPressed(Key::Escape) || Input::KeyPressed(Key::Back)) Application::Quit();
        // The count before this drop picks one of five columns from -0.6 to 0.6: with 1 box
        // already there x is -0.3, with 4 it is 0.6, with 5 it is back at -0.6.
        if (Input::KeyPressed(Key::Space)) DropBox(0.3f * static_cast<float>(boxes % 5) - 0.6f);
        if (status) {
            // The line is rebuilt from the fields on every frame, so the slider and toggle
            // callbacks need not refresh it.
            char buf[160];
            std::snprintf(buf, sizeof buf, "箱子 %d   音量 %.0f%%   物理 %s   %dx%d", boxes, volume * 100,
                          physicsOn ? "开" : "关", Screen::width, Screen::height);
            status->set_text(buf);
        }
    }

    void DropBox(float x) {
        // Counted before the rotation below uses it, so the first box is tilted by 17, the second
        // by 34.
        ++boxes;
        auto* box = SceneObject::Create("Box");
        box->transform()->set_position({x, 3.5f, 0});
        box->transform()->set_localRotation(Quaternion::FromEuler(0, 0, 17.0f * static_cast<float>(boxes)));
        auto* body = box->Add<RigidBody>();
        // Read once, at creation: flipping the toggle later leaves existing boxes as they are.
        body->set_simulated(physicsOn);
        box->Add<BoxCollider>()->set_size({1, 1});
        AddWorldPicture(box->transform(), {1, 1}, "Sprite/House/house_0", Color::white());
    }
};

void BuildDemo(Scene& scene) {
    auto* camGo = SceneObject::CreateIn(scene, "MainCamera");
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->orthoSize = 5;
    cam->clearColor = Color(0.35f, 0.62f, 0.86f, 1);
    camGo->transform()->set_position({0, 0, -10});

    auto* floor = SceneObject::CreateIn(scene, "Floor");
    floor->transform()->set_position({0, -1.5f, 0});
    floor->Add<RigidBody>()->set_kind(BodyKind::Static);
    floor->Add<BoxCollider>()->set_size({5, 0.5f});
    AddWorldPicture(floor->transform(), {5, 0.5f}, "Sprite/Scene/ground", Color(0.45f, 0.75f, 0.35f, 1));

    auto* controls = SceneObject::CreateIn(scene, "Demo")->Add<DemoControls>();
    // The first box makes the count 1, so the next drop uses the second column.
    controls->DropBox(0.2f);

    // The overlay interface.
    SceneObject::CreateIn(scene, "PointerRouter")->Add<PointerRouter>();
    auto* canvasGo = SceneObject::CreateIn(scene, "Canvas");
    canvasGo->Add<UiRect>();
    canvasGo->Add<Canvas>();
    auto* scaler = canvasGo->Add<CanvasScale>();
    scaler->scaleMode = CanvasScale::ScaleMode::FitScreen;
    scaler->designSize = {720, 1280};
    scaler->widthHeightBlend = 0.5f;
    Transform* root = canvasGo->transform();

    auto* title = UiElement(root, "Title", {0, 560}, {680, 80});
    AddLabel(title, "Housestack 演示 <color=#FFC000>demo</color>", 44);

    auto* status = UiElement(root, "Status", {0, 490}, {680, 40});
    controls->status = AddLabel(status, "", 24, Color(1, 1, 1, 0.9f));

    // A button that drops a box and plays the click sound.
    auto* buttonRt = UiElement(root, "Button", {0, -330}, {420, 110});
    auto* buttonImg = buttonRt->sceneObject()->Add<Image>();
    buttonImg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/button");
    buttonImg->type = Image::Type::Sliced;
    auto* button = buttonRt->sceneObject()->Add<Button>();
    AddLabel(buttonRt, "放下<color=#FF4040>箱子</color> Drop", 36);
    auto* source = buttonRt->sceneObject()->Add<AudioSource>();
    auto click = Resources::TryLoad<AudioClip>("Audios/UI/按钮点击");
    // The callbacks hold Refs and test them on use, so a callback that outlives its target does
    // nothing.
    Ref<DemoControls> controlsRef(controls);
    Ref<AudioSource> sourceRef(source);
    button->onClick.Add([controlsRef, sourceRef, click] {
        // Same five-step cycle as Space but narrower, from -0.5 to 0.5; the argument is worked out
        // before DropBox raises the count.
        if (auto* c = controlsRef.get()) c->DropBox(0.25f * static_cast<float>(c->boxes % 5) - 0.5f);
        if (auto* s = sourceRef.get(); s && click) s->PlayOnce(click, s->volume());
    });

    // A slider for the button's volume.
    auto* sliderRt = UiElement(root, "Slider", {0, -450}, {420, 40});
    auto* bg = sliderRt->sceneObject()->Add<Image>();
    bg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/slider_bg");
    bg->type = Image::Type::Sliced;
    auto* fill = UiElement(sliderRt, "Fill", {0, 0}, {0, 0});
    fill->set_minAnchor({0, 0});
    fill->set_maxAnchor({0.5f, 1});
    auto* fillImg = fill->sceneObject()->Add<Image>();
    fillImg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/slider_fill");
    fillImg->type = Image::Type::Sliced;
    fillImg->hitTarget = false;
    auto* handle = UiElement(sliderRt, "Handle", {0, 0}, {44, 56});
    auto* handleImg = handle->sceneObject()->Add<Image>();
    handleImg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/slider_handle");
    auto* slider = sliderRt->sceneObject()->Add<Slider>();
    slider->fillRect = Ref<UiRect>(fill);
    slider->handleRect = Ref<UiRect>(handle);
    // No onChange listener is attached yet, so the next line gives the source its volume directly;
    // slider, source and status line all start from the 0.8 in DemoControls.
    slider->set_value(controls->volume);
    source->set_volume(controls->volume);
    // Keeps two copies in step: the field is what the status line shows, the source is what the
    // click plays at.
    slider->onChange.Add([controlsRef, sourceRef](float v) {
        if (auto* c = controlsRef.get()) c->volume = v;
        if (auto* s = sourceRef.get()) s->set_volume(v);
    });

    // A toggle that switches physics for new boxes.
    auto* toggleRt = UiElement(root, "Toggle", {-150, -560}, {64, 64});
    auto* toggleBg = toggleRt->sceneObject()->Add<Image>();
    toggleBg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/toggle_off");
    auto* check = UiElement(toggleRt, "Checkmark", {0, 0}, {52, 52});
    auto* checkImg = check->sceneObject()->Add<Image>();
    checkImg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/checkmark");
    checkImg->hitTarget = false;
    auto* toggle = toggleRt->sceneObject()->Add<Toggle>();
    toggle->graphic = Ref<Graphic>(checkImg);
    // Has to agree with the initial physicsOn, which is true; the listener that copies the toggle
    // into it is added further down.
    toggle->SetOnQuietly(true);
    // A sibling of the toggle, not its child, and its text takes no hits, so the box itself is
    // what gets pressed.
    auto* toggleLabel = UiElement(root, "ToggleLabel", {60, -560}, {320, 64});
    AddLabel(toggleLabel, "新箱子有物理", 30);
    toggle->onChange.Add([controlsRef](bool on) {
        if (auto* c = controlsRef.get()) c->physicsOn = on;
    });
}

}  // namespace

// Hands over the function without calling it; BuildDemo receives the scene to fill as its
// argument.
void RegisterDemoScene() { Scenes::Register(kDemoSceneName, BuildDemo); }

}  // namespace hs::app
