#include "app/demo_scene.h"

#include <cstdio>

#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/ui/ui.h"

namespace hs::app {

namespace {

// A world-space canvas picture `size` world units big on `parent`, drawn at 100 pixels per unit.
void AddWorldPicture(Transform* parent, Vector2 size, const char* spritePath, Color tint) {
    auto* go = GameObject::Create("Picture", parent);
    auto* rt = go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->set_renderMode(RenderMode::WorldSpace);
    canvas->worldCamera = Camera::main();
    rt->set_sizeDelta(size * 100.0f);
    rt->set_localScale({0.01f, 0.01f, 1});
    auto* img = go->AddComponent<Image>();
    img->sprite = Resources::TryLoad<Sprite>(spritePath);
    img->color = tint;
    img->raycastTarget = false;
}

RectTransform* UiElement(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(pos);
    return rt;
}

Text* AddLabel(Transform* parent, const std::string& text, int size, Color color = Color::white()) {
    auto* rt = UiElement(parent, "Label", {0, 0}, {0, 0});
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->set_text(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// Escape or the phone's Back key leaves the demo; Space drops another box.
class DemoControls : public Component {
public:
    Text* status = nullptr;
    int boxes = 0;
    float volume = 0.8f;
    bool physicsOn = true;

    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::AppBack)) Application::Quit();
        if (Input::GetKeyDown(KeyCode::Space)) DropBox(0.3f * static_cast<float>(boxes % 5) - 0.6f);
        if (status) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "箱子 %d   音量 %.0f%%   物理 %s   %dx%d", boxes, volume * 100,
                          physicsOn ? "开" : "关", Screen::width, Screen::height);
            status->set_text(buf);
        }
    }

    void DropBox(float x) {
        ++boxes;
        auto* box = GameObject::Create("Box");
        box->transform()->set_position({x, 3.5f, 0});
        box->transform()->set_localRotation(Quaternion::Euler(0, 0, 17.0f * static_cast<float>(boxes)));
        auto* body = box->AddComponent<Rigidbody2D>();
        body->set_simulated(physicsOn);
        box->AddComponent<BoxCollider2D>()->set_size({1, 1});
        AddWorldPicture(box->transform(), {1, 1}, "Sprite/House/house_0", Color::white());
    }
};

void BuildDemo(Scene& scene) {
    auto* camGo = GameObject::CreateIn(scene, "MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    cam->backgroundColor = Color(0.35f, 0.62f, 0.86f, 1);
    camGo->transform()->set_position({0, 0, -10});

    auto* floor = GameObject::CreateIn(scene, "Floor");
    floor->transform()->set_position({0, -1.5f, 0});
    floor->AddComponent<Rigidbody2D>()->set_bodyType(RigidbodyType2D::Static);
    floor->AddComponent<BoxCollider2D>()->set_size({5, 0.5f});
    AddWorldPicture(floor->transform(), {5, 0.5f}, "Sprite/Scene/ground", Color(0.45f, 0.75f, 0.35f, 1));

    auto* controls = GameObject::CreateIn(scene, "Demo")->AddComponent<DemoControls>();
    controls->DropBox(0.2f);

    // The overlay interface.
    GameObject::CreateIn(scene, "EventSystem")->AddComponent<EventSystem>();
    auto* canvasGo = GameObject::CreateIn(scene, "Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    Transform* root = canvasGo->transform();

    auto* title = UiElement(root, "Title", {0, 560}, {680, 80});
    AddLabel(title, "Housestack 演示 <color=#FFC000>demo</color>", 44);

    auto* status = UiElement(root, "Status", {0, 490}, {680, 40});
    controls->status = AddLabel(status, "", 24, Color(1, 1, 1, 0.9f));

    // A button that drops a box and plays the click sound.
    auto* buttonRt = UiElement(root, "Button", {0, -330}, {420, 110});
    auto* buttonImg = buttonRt->gameObject()->AddComponent<Image>();
    buttonImg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/button");
    buttonImg->type = Image::Type::Sliced;
    auto* button = buttonRt->gameObject()->AddComponent<Button>();
    AddLabel(buttonRt, "放下<color=#FF4040>箱子</color> Drop", 36);
    auto* source = buttonRt->gameObject()->AddComponent<AudioSource>();
    auto click = Resources::TryLoad<AudioClip>("Audios/UI/按钮点击");
    Ref<DemoControls> controlsRef(controls);
    Ref<AudioSource> sourceRef(source);
    button->onClick.AddListener([controlsRef, sourceRef, click] {
        if (auto* c = controlsRef.get()) c->DropBox(0.25f * static_cast<float>(c->boxes % 5) - 0.5f);
        if (auto* s = sourceRef.get(); s && click) s->PlayOneShot(click, s->volume());
    });

    // A slider for the button's volume.
    auto* sliderRt = UiElement(root, "Slider", {0, -450}, {420, 40});
    auto* bg = sliderRt->gameObject()->AddComponent<Image>();
    bg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/slider_bg");
    bg->type = Image::Type::Sliced;
    auto* fill = UiElement(sliderRt, "Fill", {0, 0}, {0, 0});
    fill->set_anchorMin({0, 0});
    fill->set_anchorMax({0.5f, 1});
    auto* fillImg = fill->gameObject()->AddComponent<Image>();
    fillImg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/slider_fill");
    fillImg->type = Image::Type::Sliced;
    fillImg->raycastTarget = false;
    auto* handle = UiElement(sliderRt, "Handle", {0, 0}, {44, 56});
    auto* handleImg = handle->gameObject()->AddComponent<Image>();
    handleImg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/slider_handle");
    auto* slider = sliderRt->gameObject()->AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill);
    slider->handleRect = Ref<RectTransform>(handle);
    slider->set_value(controls->volume);
    source->set_volume(controls->volume);
    slider->onValueChanged.AddListener([controlsRef, sourceRef](float v) {
        if (auto* c = controlsRef.get()) c->volume = v;
        if (auto* s = sourceRef.get()) s->set_volume(v);
    });

    // A toggle that switches physics for new boxes.
    auto* toggleRt = UiElement(root, "Toggle", {-150, -560}, {64, 64});
    auto* toggleBg = toggleRt->gameObject()->AddComponent<Image>();
    toggleBg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/toggle_off");
    auto* check = UiElement(toggleRt, "Checkmark", {0, 0}, {52, 52});
    auto* checkImg = check->gameObject()->AddComponent<Image>();
    checkImg->sprite = Resources::TryLoad<Sprite>("Sprite/UI/checkmark");
    checkImg->raycastTarget = false;
    auto* toggle = toggleRt->gameObject()->AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(checkImg);
    toggle->SetIsOnWithoutNotify(true);
    auto* toggleLabel = UiElement(root, "ToggleLabel", {60, -560}, {320, 64});
    AddLabel(toggleLabel, "新箱子有物理", 30);
    toggle->onValueChanged.AddListener([controlsRef](bool on) {
        if (auto* c = controlsRef.get()) c->physicsOn = on;
    });
}

}  // namespace

void RegisterDemoScene() { SceneManager::RegisterScene(kDemoSceneName, BuildDemo); }

}  // namespace hs::app
