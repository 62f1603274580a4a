#include "scenes/SceneKit.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

using namespace hs;

namespace scenes::kit {
namespace {
/// Keeps the whole portrait design on screen: a screen narrower than the design matches its
/// width, a wider one (a landscape window) its height. Runs before the scaler on its object.
class FitWholeDesign : public Component {
public:
    CanvasScale* scaler = nullptr;
    void OnActivate() override { Fit(); }
    void OnFrame() override { Fit(); }

private:
    void Fit() {
        if (!scaler || Screen::height <= 0) return;
        const float design = scaler->designSize.x / scaler->designSize.y;
        const float screen = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
        scaler->widthHeightBlend = screen > design ? 1.0f : 0.0f;
    }
};
}  // namespace

UiRect* UiObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot) {
    SceneObject* go = SceneObject::Create(name, parent);
    auto* rt = go->Add<UiRect>();
    rt->set_minAnchor(anchor);
    rt->set_maxAnchor(anchor);
    rt->set_pivot(pivot);
    rt->set_extraSize(size);
    rt->set_offset(pos);
    return rt;
}

UiRect* Stretch(const std::string& name, Transform* parent, float inset) {
    SceneObject* go = SceneObject::Create(name, parent);
    auto* rt = go->Add<UiRect>();
    rt->set_minAnchor({0, 0});
    rt->set_maxAnchor({1, 1});
    rt->set_extraSize({-2 * inset, -2 * inset});
    rt->set_offset({0, 0});
    return rt;
}

Image* AddImage(UiRect* rt, const std::string& sprite, Color color, bool raycast) {
    auto* img = rt->sceneObject()->Add<Image>();
    if (!sprite.empty()) img->sprite = Resources::Load<Sprite>(sprite);
    if (img->sprite && img->sprite->border != Vector4{}) img->type = Image::Type::Sliced;
    img->color = color;
    img->hitTarget = raycast;
    return img;
}

Text* AddText(UiRect* rt, const std::string& s, int size, Color color, Alignment align) {
    auto* t = rt->sceneObject()->Add<Text>();
    t->set_text(s);
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->lineWrap = LineWrap::Overflow;
    t->lineClip = LineClip::Overflow;
    t->hitTarget = false;
    return t;
}

SceneObject* OverlayCanvas(Scene* scene, Transform* parent, const std::string& name, int order) {
    SceneObject* go = scene ? SceneObject::CreateIn(*scene, name) : SceneObject::Create(name, parent);
    go->Add<UiRect>();
    auto* canvas = go->Add<Canvas>();
    canvas->set_mode(CanvasMode::Overlay);
    canvas->order = order;
    auto* fit = go->Add<FitWholeDesign>();
    auto* scaler = go->Add<CanvasScale>();
    scaler->scaleMode = CanvasScale::ScaleMode::FitScreen;
    scaler->designSize = {720, 1280};
    fit->scaler = scaler;
    return go;
}

}  // namespace scenes::kit
