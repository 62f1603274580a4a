// Automatic layout: LayoutItem (size overrides), layout groups (horizontal, vertical, grid)
// that place and size their active children, SizeFitter (an element sized to its
// content), LayoutQuery (the size an element asks for) and Layouts. The draw hook
// rebuilds every layout under the active canvases before drawing, so a change shows in the same
// frame; RebuildNow gives code the result at once. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/layout_roles.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace hs {

struct Insets {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutItem : public Component, public LayoutSizes, public LayoutOptOut {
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

struct LayoutQuery {
    static float Min(const UiRect* rect, int axis);
    static float Preferred(const UiRect* rect, int axis);
    static float Flexible(const UiRect* rect, int axis);
    static float MinWidth(const UiRect* r) { return Min(r, 0); }
    static float PreferredWidth(const UiRect* r) { return Preferred(r, 0); }
    static float FlexibleWidth(const UiRect* r) { return Flexible(r, 0); }
    static float MinHeight(const UiRect* r) { return Min(r, 1); }
    static float PreferredHeight(const UiRect* r) { return Preferred(r, 1); }
    static float FlexibleHeight(const UiRect* r) { return Flexible(r, 1); }
};

class LayoutGroup : public Component, public LayoutSizes, public LayoutDriver {
public:
    Insets padding;
    Alignment align = Alignment::TopLeft;
    bool WantsLifecycle() const override { return false; }
    void OnCreate() override;

    void MeasureX() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

protected:
    UiRect* uiRect() const { return ComponentCast<UiRect>(transform()); }
    /// Active children that take part (not ignoring layout), in sibling order.
    std::vector<UiRect*> items_;
    void SetTotals(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float AlignOn(int axis) const;
    void PlaceChild(UiRect* rect, int axis, float pos) const;
    void PlaceChild(UiRect* rect, int axis, float pos, float size) const;

private:
    float totalMin_[2]{}, totalPreferred_[2]{}, totalFlexible_[2]{};
};

class LineLayout : public LayoutGroup {
public:
    float spacing = 0;
    bool expandWidth = true;
    bool expandHeight = true;
    bool controlWidth = true;
    bool controlHeight = true;

protected:
    void MeasureLine(int axis, bool isVertical);
    void ArrangeLine(int axis, bool isVertical);

private:
    void ChildSizes(UiRect* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                    float& flexible) const;
};

class RowLayout : public LineLayout {
public:
    void MeasureX() override {
        LayoutGroup::MeasureX();
        MeasureLine(0, false);
    }
    void MeasureY() override { MeasureLine(1, false); }
    void ArrangeX() override { ArrangeLine(0, false); }
    void ArrangeY() override { ArrangeLine(1, false); }
};

class ColumnLayout : public LineLayout {
public:
    void MeasureX() override {
        LayoutGroup::MeasureX();
        MeasureLine(0, true);
    }
    void MeasureY() override { MeasureLine(1, true); }
    void ArrangeX() override { ArrangeLine(0, true); }
    void ArrangeY() override { ArrangeLine(1, true); }
};

class GridLayout : public LayoutGroup {
public:
    enum class Corner { TopLeft = 0, TopRight = 1, BottomLeft = 2, BottomRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, Columns = 1, Rows = 2 };
    Corner startCorner = Corner::TopLeft;
    Axis startAxis = Axis::Horizontal;
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    Constraint constraint = Constraint::Flexible;
    int fixedCount = 2;

    void MeasureX() override;
    void MeasureY() override;
    void ArrangeX() override { ArrangeCells(0); }
    void ArrangeY() override { ArrangeCells(1); }

private:
    void ArrangeCells(int axis);
};

class SizeFitter : public Component, public LayoutSelfDriver {
public:
    enum class FitMode { None = 0, Min = 1, Preferred = 2 };
    FitMode widthFit = FitMode::None;
    FitMode heightFit = FitMode::None;
    bool WantsLifecycle() const override { return false; }
    void ArrangeX() override { Fit(0); }
    void ArrangeY() override { Fit(1); }

private:
    void Fit(int axis);
};

struct Layouts {
    /// Computes the layout under `rect` now (sizes, then positions; width before height).
    static void RebuildNow(UiRect* rect);
    /// Asks for a rebuild in the next draw pass. Structure changes, pose changes and text
    /// changes ask by themselves; call this after changing only a layout setting (spacing,
    /// padding, a layout item's sizes) of an interface that is otherwise still.
    static void MarkDirty(UiRect* rect);
    /// Rebuilds every layout root under the active canvases (the draw hook calls it).
    static void RebuildAll();
};

}  // namespace hs
