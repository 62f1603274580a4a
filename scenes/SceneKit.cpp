#include "scenes/SceneKit.h"

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_rect.h"
#include "toolkit/Tip.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::toolkit;

namespace hs::scenes::kit {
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

// The element builders are the toolkit's own; the scenes reach them under short names.
UiRect* UiObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, Vector2 pivot) {
    return UiBuild::Element(name, parent, anchor, pos, size, pivot);
}

UiRect* Stretch(const std::string& name, Transform* parent, float inset) {
    UiRect* rt = UiBuild::Stretch(name, parent);
    if (inset != 0) rt->set_extraSize({-2 * inset, -2 * inset});
    return rt;
}

Image* AddImage(UiRect* rt, const std::string& sprite, Color color, bool hitTarget) {
    return UiBuild::AddImage(rt, sprite, color, hitTarget);
}

void AddSceneryBand(UiRect* rt, const std::string& sprite, Color color, int copies) {
    AddImage(rt, sprite, color);
    const Vector2 size = rt->rect().size();
    // The pictures' own edges are soft (anti-aliased): neighbours overlap by a little, so no
    // seam of the sky shows through between them.
    constexpr float kOverlap = 6;
    for (int side : {-1, 1}) {
        for (int i = 1; i <= copies; ++i) {
            // Every other copy is turned over, so each meets its neighbour at the same edge.
            UiRect* copy = UiObject(std::string(side < 0 ? "Left" : "Right") + std::to_string(i), rt, {0.5f, 0.5f},
                                    {static_cast<float>(side * i) * (size.x - kOverlap), 0}, size);
            if (i % 2 == 1) copy->set_localScale({-1, 1, 1});
            AddImage(copy, sprite, color);
        }
    }
}

Text* AddText(UiRect* rt, const std::string& s, int size, Color color, Alignment align) {
    return UiBuild::AddText(rt, s, size, color, align);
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

UiRect* ToastColumn(Transform* parent, float top, int limit) {
    UiRect* tips = UiObject("TipController", parent, {0.5f, 1}, {0, -top}, {700, 420}, {0.5f, 1});
    auto* column = tips->sceneObject()->Add<ColumnLayout>();
    column->spacing = 12;
    column->align = Alignment::TopCenter;
    column->controlWidth = false;
    column->controlHeight = false;
    column->expandWidth = false;
    column->expandHeight = false;
    tips->sceneObject()->Add<UiGroup>()->blocksPointer = false;
    tips->sceneObject()->Add<TipController>()->数量上限 = limit;
    return tips;
}

}  // namespace hs::scenes::kit
