// Small interface widgets used as they are: Attritem shows a named value, optionally as a
// percentage with a coloured bar; VemlaAnimation loops transparency, rotation or scale runs of
// its element, each resting a while between runs; ImageAutoSizeToScene makes a background
// picture cover its canvas and can hang it from the bottom edge; UI_Prop is an item slot with a
// quality frame or an unidentified item. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace hs {
class Image;
class Text;
class Slider;
class UiGroup;
struct Sprite;
}  // namespace hs

namespace hs::toolkit {

class Attritem : public hs::Component {
public:
    hs::Ref<hs::Image> icon;  ///< carried for the scene
    hs::Ref<hs::Text> text;   ///< carried for the scene
    hs::Ref<hs::Text> ValueText;
    hs::Ref<hs::Slider> Slider;
    hs::Color Color = hs::Color::white();
    int32_t Value = 999;
    bool Ratio = false;

    void SetColor(hs::Color color);
    void SetValue(int32_t value);
};

enum class VemlaAnimationType : int { 透明度 = 0, 旋转 = 1, 缩放 = 2 };

struct VemlaAnimationInfo {
    VemlaAnimationType Type = VemlaAnimationType::透明度;
    float Duration = 1;
    float StartValue = 0;
    float EndValue = 0;
    float Interval = 0;
    int32_t Num = 0;  ///< carried for the scene
    bool Reverse = false;
};

class VemlaAnimation : public hs::Component {
public:
    static constexpr float kShortestRun = 0.1f;

    std::vector<VemlaAnimationInfo> AnimationInfos;

    /// The element's group alpha, added on first use.
    hs::UiGroup* Group();

    void OnStart() override;

private:
    void Run(size_t index);
    void Apply(const VemlaAnimationInfo& info, float p);
    hs::Routine RestThenRun(size_t index);
    hs::Ref<hs::UiGroup> _Group;  // NOLINT(bugprone-reserved-identifier): the game's own name for it
};

enum class 定位 : int { 中间 = 0, 正下方 = 1 };

class ImageAutoSizeToScene : public hs::Component {
public:
    toolkit::定位 定位 = toolkit::定位::中间;

    void 设置定位();

    void OnCreate() override;
    void OnStart() override;

private:
    hs::Ref<hs::Image> Image;
};

class UI_Prop : public hs::Component {
public:
    hs::Ref<hs::Image> 品质image;
    hs::Ref<hs::Image> 物品image;
    std::vector<std::shared_ptr<hs::Sprite>> 物品品质;
    hs::Ref<hs::Image> 未知物品;
    std::shared_ptr<hs::Sprite> 未知品质;

    void 设置物品(std::shared_ptr<hs::Sprite> sprite = nullptr, int32_t 品质 = 0);
    void 未知();
};

}  // namespace hs::toolkit
