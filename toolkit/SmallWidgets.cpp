/*
 * Independent widgets that push plain values into interface components. The animation is the one
 * with a cycle: OnStart starts a run for each entry, its end starts a rest, and the rest starts
 * the next run, so entries loop side by side without waiting for one another.
 */
#include "toolkit/SmallWidgets.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "util/ComponentExtensions.h"
#include "util/scene/ScreenHitTest.h"

using namespace hs;
using namespace hs::util;

namespace hs::toolkit {

void Attritem::SetColor(hs::Color color) {
    if (!Slider) return;
    if (Slider->fillRect)
        if (auto* img = Slider->fillRect->sceneObject()->Get<Image>()) img->color = color;
    Slider->sceneObject()->SetActive(Ratio);
    if (ValueText) {
        auto* item = ValueText->sceneObject()->Get<LayoutItem>();
        if (!item) item = ValueText->sceneObject()->Add<LayoutItem>();
        // With the bar shown the text claims no spare width; without it the text takes the free
        // space.
        item->set_flexibleWidth(Ratio ? 0.f : 1.f);
    }
}

void Attritem::SetValue(int32_t value) {
    Value = value;
    // Ratio adds only the sign: 45 reads "45%" and goes to the slider as 45, unscaled.
    if (ValueText) ValueText->set_text(std::to_string(value) + (Ratio ? "%" : ""));
    if (Slider) Slider->set_value(static_cast<float>(value));
}

UiGroup* VemlaAnimation::Group() {
    if (!_Group) _Group = hs::Ref(sceneObject()->Get<UiGroup>());
    if (!_Group) _Group = hs::Ref(sceneObject()->Add<UiGroup>());
    return _Group.get();
}

void VemlaAnimation::OnStart() {
    for (size_t i = 0; i < AnimationInfos.size(); ++i) Run(i);
}

void VemlaAnimation::Apply(const VemlaAnimationInfo& info, float p) {
    // p = 0 gives StartValue and p = 1 gives EndValue; from 0.2 to 1, p = 0.5 gives 0.6.
    float v = info.StartValue + (info.EndValue - info.StartValue) * p;
    switch (info.Type) {
        case VemlaAnimationType::透明度: Group()->alpha = v; break;
        case VemlaAnimationType::缩放: transform()->set_localScale({v, v, v}); break;
        // An interface element turns in the screen plane: the number is the angle about z.
        case VemlaAnimationType::旋转: transform()->set_angles({0, 0, v}); break;
    }
}

void VemlaAnimation::Run(size_t index) {
    if (index >= AnimationInfos.size()) return;
    const VemlaAnimationInfo& info = AnimationInfos[index];
    // The callbacks carry the index and look the entry up again, since the list may change during
    // a run and leave a reference dangling. The kShortestRun floor keeps a zero Duration from
    // restarting without pause.
    ComponentExtensions::Transition(
        this,
        [this, index](float p) {
            if (index < AnimationInfos.size()) Apply(AnimationInfos[index], p);
        },
        std::max(info.Duration, kShortestRun), info.Reverse, 0, [this, index] { StartRoutine(RestThenRun(index)); });
}

Routine VemlaAnimation::RestThenRun(size_t index) {
    // An entry removed during its run ends its loop here.
    if (index >= AnimationInfos.size()) co_return;
    co_await Seconds(AnimationInfos[index].Interval);
    Run(index);
}

void ImageAutoSizeToScene::OnCreate() { Image = hs::Ref(sceneObject()->Get<hs::Image>()); }

void ImageAutoSizeToScene::OnStart() {
    ImageExtensions::自动调整背景图(Image.get());
    设置定位();
}

void ImageAutoSizeToScene::设置定位() {
    // The other placement keeps the anchors as they are. Here both anchors and the pivot meet at
    // the middle of the bottom edge, so the picture extends upwards from it.
    if (定位 != toolkit::定位::正下方 || !Image) return;
    UiRect* rt = Image->uiRect();
    if (!rt) return;
    rt->set_minAnchor({0.5f, 0});
    rt->set_maxAnchor({0.5f, 0});
    rt->set_pivot({0.5f, 0});
}

void UI_Prop::设置物品(std::shared_ptr<Sprite> sprite, int32_t 品质) {
    if (物品image) {
        // Undoes 未知, which hides this image; it is shown even when sprite is null.
        物品image->sceneObject()->SetActive(true);
        物品image->sprite = std::move(sprite);
    }
    if (品质image) {
        // A quality without a frame picture is a data fault: say so and leave the frame as it is.
        if (品质 >= 0 && static_cast<size_t>(品质) < 物品品质.size())
            品质image->sprite = 物品品质[static_cast<size_t>(品质)];
        else
            Log::Error("UI_Prop: 没有品质 " + std::to_string(品质) + " 的品质框 (共 " +
                       std::to_string(物品品质.size()) + " 个)");
    }
    if (未知物品) 未知物品->sceneObject()->SetActive(false);
}

void UI_Prop::未知() {
    if (物品image) 物品image->sceneObject()->SetActive(false);
    if (未知物品) 未知物品->sceneObject()->SetActive(true);
    if (品质image) 品质image->sprite = 未知品质;
}

}  // namespace hs::toolkit
