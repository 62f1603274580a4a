// Automatic layout: LayoutElement (size overrides), layout groups (horizontal, vertical, grid)
// that place and size their active children, ContentSizeFitter (an element sized to its
// content), LayoutUtility (the size an element asks for) and LayoutRebuilder. The draw hook
// rebuilds every layout under the active canvases before drawing, so a change shows in the same
// frame; ForceRebuildLayoutImmediate gives code the result at once. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_interfaces.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace hs {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    bool WantsLifecycle() const override { return false; }
    /// A negative size means no value: the other elements on the object decide.

    float minWidth() const override { return minWidth_; }
    float minHeight() const override { return minHeight_; }
    float preferredWidth() const override { return preferredWidth_; }
    float preferredHeight() const override { return preferredHeight_; }
    float flexibleWidth() const override { return flexibleWidth_; }
    float flexibleHeight() const override { return flexibleHeight_; }
    int layoutPriority() const override { return layoutPriority_; }
    bool ignoreLayout() const override { return ignoreLayout_; }
    void set_minWidth(float v) { minWidth_ = v; }
    void set_minHeight(float v) { minHeight_ = v; }
    void set_preferredWidth(float v) { preferredWidth_ = v; }
    void set_preferredHeight(float v) { preferredHeight_ = v; }
    void set_flexibleWidth(float v) { flexibleWidth_ = v; }
    void set_flexibleHeight(float v) { flexibleHeight_ = v; }
    void set_ignoreLayout(bool v) { ignoreLayout_ = v; }
    void set_layoutPriority(int v) { layoutPriority_ = v; }

private:
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
    int layoutPriority_ = 1;
    bool ignoreLayout_ = false;
};

struct LayoutUtility {
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    static float GetMinWidth(const RectTransform* r) { return GetMinSize(r, 0); }
    static float GetPreferredWidth(const RectTransform* r) { return GetPreferredSize(r, 0); }
    static float GetFlexibleWidth(const RectTransform* r) { return GetFlexibleSize(r, 0); }
    static float GetMinHeight(const RectTransform* r) { return GetMinSize(r, 1); }
    static float GetPreferredHeight(const RectTransform* r) { return GetPreferredSize(r, 1); }
    static float GetFlexibleHeight(const RectTransform* r) { return GetFlexibleSize(r, 1); }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool WantsLifecycle() const override { return false; }
    void Awake() override;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

protected:
    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    /// Active children that take part (not ignoring layout), in sibling order.
    std::vector<RectTransform*> rectChildren_;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos) const;
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) const;

private:
    float totalMin_[2]{}, totalPreferred_[2]{}, totalFlexible_[2]{};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { LayoutGroup::CalculateLayoutInputHorizontal(); CalcAlongAxis(0, false); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override { LayoutGroup::CalculateLayoutInputHorizontal(); CalcAlongAxis(0, true); }
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

private:
    void SetCellsAlongAxis(int axis);
};

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    bool WantsLifecycle() const override { return false; }
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }

private:
    void Fit(int axis);
};

struct LayoutRebuilder {
    /// Computes the layout under `rect` now (sizes, then positions; width before height).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    /// Layouts are rebuilt in every draw pass; this is kept for callers that mark changes.
    static void MarkLayoutForRebuild(RectTransform* rect);
    /// Rebuilds every layout root under the active canvases (the draw hook calls it).
    static void RebuildAll();
};

}  // namespace hs
