/*
 * Sizes and places UI rectangles, first along the width and then along the height. For each axis
 * CalcPass lets elements measure themselves from the children up, then ControlPass lets
 * controllers set rectangles from the parent down. Groups keep the child list and totals from
 * measuring and read them again when arranging, so the four passes must run in the order
 * RebuildNow gives them. RebuildAll caches the controllers that no parent group covers and skips
 * all work while its recorded version counters still match.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace hs {

namespace {

// A component waiting for destruction is left out too, so it stops shaping the layout before it is
// gone.
bool Live(const Component* c) { return c && c->isLive() && !c->destroyRequested(); }

template <class I>
std::vector<I*> LiveOf(const SceneObject* go) {
    std::vector<I*> out;
    if (auto* t = ComponentCast<I>(go->transform())) out.push_back(t);
    for (auto& c : go->components())
        if (Live(c.get()))
            if (auto* p = ComponentCast<I>(c.get())) out.push_back(p);
    return out;
}

// Asks every live element on the object for one size and keeps the value of the highest priority;
// at equal priority the larger value wins. With a group at priority 0 reporting 80 and an item at
// priority 1 reporting 50, the result is 50; if the item reports -1, it is 80.
float LayoutProperty(const UiRect* rect, float (LayoutSizes::*prop)() const, float defaultValue) {
    if (!rect) return 0;
    float best = defaultValue;
    int maxPriority = INT_MIN;
    for (LayoutSizes* e : LiveOf<LayoutSizes>(rect->sceneObject())) {
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float v = (e->*prop)();
        // This test comes before maxPriority is raised, so an element without a value does not
        // shut out those of lower priority.
        if (v < 0) continue;
        if (priority > maxPriority) {
            best = v;
            maxPriority = priority;
        } else if (v > best) best = v;
    }
    return best;
}

bool IgnoresLayout(const SceneObject* go) {
    for (LayoutOptOut* i : LiveOf<LayoutOptOut>(go))
        if (i->ignoreLayout()) return true;
    return false;
}

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

// Descent ends at an object without size elements: nothing above could use sizes measured below
// it. Controllers further down are then reached as roots of their own, through FindRoots.
void CalcPass(UiRect* rect, void (LayoutSizes::*fn)()) {
    SceneObject* go = rect->sceneObject();
    if (!go->activeInTree()) return;
    auto elements = LiveOf<LayoutSizes>(go);
    if (elements.empty()) return;
    // Children first: a group's size depends on its children's.
    for (size_t i = 0; i < go->children().size(); ++i)
        if (auto* ch = ComponentCast<UiRect>(go->children()[i]->transform())) CalcPass(ch, fn);
    for (LayoutSizes* e : elements) (e->*fn)();
}

// Runs parents before children, because a child can only divide its space once its own rectangle
// has been set. Like CalcPass it ends at the first object with nothing to call.
void ControlPass(UiRect* rect, void (LayoutDriver::*fn)()) {
    SceneObject* go = rect->sceneObject();
    if (!go->activeInTree()) return;
    auto controllers = LiveOf<LayoutDriver>(go);
    if (controllers.empty()) return;
    // Self-fitting controllers first, so a group lays out in its final rectangle.
    for (LayoutDriver* c : controllers)
        if (dynamic_cast<LayoutSelfDriver*>(c)) (c->*fn)();
    for (LayoutDriver* c : controllers)
        if (!dynamic_cast<LayoutSelfDriver*>(c)) (c->*fn)();
    for (size_t i = 0; i < go->children().size(); ++i)
        if (auto* ch = ComponentCast<UiRect>(go->children()[i]->transform())) ControlPass(ch, fn);
}

// Collects the objects where a rebuild has to start. A controller directly under a group is left
// out, since the passes started at or above that group reach it anyway. Inactive objects are
// skipped with their whole subtree.
void FindRoots(SceneObject* go, bool parentIsGroup, std::vector<UiRect*>& roots) {
    if (!go->activeInTree()) return;
    bool hasController = !LiveOf<LayoutDriver>(go).empty();
    bool isGroup = !LiveOf<LayoutGroup>(go).empty();
    auto* rt = ComponentCast<UiRect>(go->transform());
    if (hasController && !parentIsGroup && rt) roots.push_back(rt);
    for (size_t i = 0; i < go->children().size(); ++i) FindRoots(go->children()[i].get(), isGroup, roots);
}

}  // namespace

// ---- LayoutQuery ----

float LayoutQuery::Min(const UiRect* r, int axis) {
    return LayoutProperty(r, axis == 0 ? &LayoutSizes::minWidth : &LayoutSizes::minHeight, 0);
}
// The minimum is a lower bound here, so callers can rely on preferred >= min. ArrangeLine needs
// that when it blends between the two.
float LayoutQuery::Preferred(const UiRect* r, int axis) {
    if (axis == 0)
        return std::max(LayoutProperty(r, &LayoutSizes::minWidth, 0),
                        LayoutProperty(r, &LayoutSizes::preferredWidth, 0));
    return std::max(LayoutProperty(r, &LayoutSizes::minHeight, 0), LayoutProperty(r, &LayoutSizes::preferredHeight, 0));
}
float LayoutQuery::Flexible(const UiRect* r, int axis) {
    return LayoutProperty(r, axis == 0 ? &LayoutSizes::flexibleWidth : &LayoutSizes::flexibleHeight, 0);
}

// ---- LayoutGroup ----

void LayoutGroup::OnCreate() { sceneObject()->Add<UiRect>(); }

// Rebuilds the child list that the later measure and arrange steps reuse without checking it
// again, so derived groups call this before they compute any width.
void LayoutGroup::MeasureX() {
    items_.clear();
    for (auto& ch : sceneObject()->children()) {
        if (!ch->activeInTree() || IgnoresLayout(ch.get())) continue;
        if (auto* rt = ComponentCast<UiRect>(ch->transform())) items_.push_back(rt);
    }
}

void LayoutGroup::SetTotals(float mn, float pref, float flex, int axis) {
    totalMin_[axis] = mn;
    totalPreferred_[axis] = pref;
    totalFlexible_[axis] = flex;
}

// Splits the alignment value into a column and a row, each mapped to 0, 0.5 or 1. Value 5 gives 5
// % 3 = 2, so 1 on x, and 5 / 3 = 1, so 0.5 on y.
float LayoutGroup::AlignOn(int axis) const {
    int a = static_cast<int>(align);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Returns where the content begins, measured from the left or top edge. With size 200, padding 10
// on both sides and content 100, the surplus is 80, and centred content starts at 10 + 40 = 50. A
// negative surplus makes centred content overflow both sides equally.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Axis(uiRect()->rect().size(), axis);
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignOn(axis);
}

// Positions count from the parent's top-left corner, so both anchors go there first. The offset
// refers to the pivot and y points up, hence the negation: pos 20, height 30 and pivot y 0.5 give
// -20 - 15 = -35.
void LayoutGroup::PlaceChild(UiRect* rect, int axis, float pos) const {
    rect->set_minAnchor({0, 1});
    rect->set_maxAnchor({0, 1});
    Vector2 ap = rect->offset();
    Vector2 size = rect->extraSize();
    Vector2 piv = rect->pivot();
    if (axis == 0) ap.x = pos + size.x * piv.x;
    else ap.y = -pos - size.y * (1 - piv.y);
    rect->set_offset(ap);
}

// The size has to be stored before the other overload runs, because that one reads extraSize to
// work out the pivot offset.
void LayoutGroup::PlaceChild(UiRect* rect, int axis, float pos, float size) const {
    rect->set_minAnchor({0, 1});
    rect->set_maxAnchor({0, 1});
    Vector2 sd = rect->extraSize();
    if (axis == 0) sd.x = size;
    else sd.y = size;
    rect->set_extraSize(sd);
    PlaceChild(rect, axis, pos);
}

// ---- LineLayout ----

void LineLayout::ChildSizes(UiRect* child, int axis, bool control, bool expand, float& mn, float& pref,
                            float& flex) const {
    // A child whose size the group does not control reports its present size as preferred, with no
    // minimum and no flexibility of its own.
    if (!control) {
        mn = 0;
        pref = Axis(child->extraSize(), axis);
        flex = 0;
    } else {
        mn = LayoutQuery::Min(child, axis);
        pref = LayoutQuery::Preferred(child, axis);
        flex = LayoutQuery::Flexible(child, axis);
    }
    // Expanding gives every child at least one share of the surplus; a larger flexible value of
    // its own is kept.
    if (expand) flex = std::max(flex, 1.f);
}

void LineLayout::MeasureLine(int axis, bool isVertical) {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? controlWidth : controlHeight;
    bool expand = axis == 0 ? expandWidth : expandHeight;
    float totalMin = pad, totalPref = pad, totalFlex = 0;
    // True when the axis runs across the line: the width of a column or the height of a row.
    // Across the line the largest child decides, along it the sizes add up.
    bool other = isVertical ^ (axis == 1);
    for (UiRect* ch : items_) {
        float mn, pref, flex;
        ChildSizes(ch, axis, control, expand, mn, pref, flex);
        if (other) {
            totalMin = std::max(mn + pad, totalMin);
            totalPref = std::max(pref + pad, totalPref);
            totalFlex = std::max(flex, totalFlex);
        } else {
            totalMin += mn + spacing;
            totalPref += pref + spacing;
            totalFlex += flex;
        }
    }
    // The loop adds spacing after every child, one more than there are gaps. Three children with
    // spacing 5 add 15, and taking back 5 leaves the two real gaps.
    if (!other && !items_.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    totalPref = std::max(totalMin, totalPref);
    SetTotals(totalMin, totalPref, totalFlex, axis);
}

void LineLayout::ArrangeLine(int axis, bool isVertical) {
    float size = Axis(uiRect()->rect().size(), axis);
    bool control = axis == 0 ? controlWidth : controlHeight;
    bool expand = axis == 0 ? expandWidth : expandHeight;
    float align = AlignOn(axis);
    bool other = isVertical ^ (axis == 1);
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    if (other) {
        float inner = size - pad;
        for (UiRect* ch : items_) {
            float mn, pref, flex;
            ChildSizes(ch, axis, control, expand, mn, pref, flex);
            // The outer max keeps the upper bound from falling below mn, which std::clamp
            // requires. With size 200, padding 20, min 50 and preferred 120, a rigid child gets
            // 120 and a flexible one gets the full inner 180.
            float required = std::clamp(inner, mn, std::max(mn, flex > 0 ? size : pref));
            float start = StartOffset(axis, required);
            if (control) PlaceChild(ch, axis, start, required);
            else PlaceChild(ch, axis, start + (required - Axis(ch->extraSize(), axis)) * align);
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float mult = 0;
    // These totals come from MeasureLine and already include padding and spacing, so they compare
    // directly with the full size.
    float totalPref = axis == 0 ? preferredWidth() : preferredHeight();
    float totalMin = axis == 0 ? minWidth() : minHeight();
    float totalFlex = axis == 0 ? flexibleWidth() : flexibleHeight();
    float surplus = size - totalPref;
    if (surplus > 0) {
        // With no flexible child the surplus moves the whole line according to the alignment.
        // Otherwise it is shared out by flex: 100 spare over a total of 2 gives 50 per unit.
        // StartOffset adds the padding itself, so it is taken off here.
        if (totalFlex == 0) pos = StartOffset(axis, totalPref - pad);
        else if (totalFlex > 0) mult = surplus / totalFlex;
    }
    float lerp = 0;
    // When space is short, all children shrink by the same fraction between preferred and minimum.
    // Size 150 with totals 100 and 200 gives 0.5. Below the minimum it stays 0 and the line
    // overflows. Equal totals are excluded to avoid dividing by zero.
    if (totalMin != totalPref) lerp = math::Clamp01((size - totalMin) / (totalPref - totalMin));
    for (UiRect* ch : items_) {
        float mn, pref, flex;
        ChildSizes(ch, axis, control, expand, mn, pref, flex);
        float childSize = math::Lerp(mn, pref, lerp) + flex * mult;
        if (control) PlaceChild(ch, axis, pos, childSize);
        else PlaceChild(ch, axis, pos + (childSize - Axis(ch->extraSize(), axis)) * align);
        pos += childSize + spacing;
    }
}

// ---- GridLayout ----

void GridLayout::MeasureX() {
    LayoutGroup::MeasureX();
    int n = static_cast<int>(items_.size());
    int minCols, prefCols;
    if (constraint == Constraint::Columns) {
        minCols = prefCols = fixedCount;
    } else if (constraint == Constraint::Rows) {
        // Rounds up to whole columns; the small subtraction keeps an exact quotient from rounding
        // up through float error. Seven children in 3 rows need 3 columns, six need 2.
        minCols = prefCols = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, fixedCount)) - 0.001f));
    } else {
        minCols = 1;
        // Aims at a roughly square grid: 10 children prefer 4 columns.
        prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // N cells have N - 1 gaps, so one spacing is taken back. The flexible size -1 means no value,
    // which LayoutQuery then reports as 0.
    SetTotals(pad + (cellSize.x + spacing.x) * minCols - spacing.x,
              pad + (cellSize.x + spacing.x) * prefCols - spacing.x, -1, 0);
}

void GridLayout::MeasureY() {
    int n = static_cast<int>(items_.size());
    int minRows;
    if (constraint == Constraint::Columns) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, fixedCount)) - 0.001f));
    } else if (constraint == Constraint::Rows) {
        minRows = fixedCount;
    } else {
        // Reads the real width, which is only final once the horizontal arrange pass has run.
        float width = uiRect()->rect().width;
        // One spacing is added because the last cell needs none after it. Cells of 100 with
        // spacing 10 in width 320 give 330.001 / 110, so 3 columns; the 0.001 protects such exact
        // fits.
        int cols = std::max(1,
                            static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                        (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cols)));
    }
    float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetTotals(space, space, -1, 1);
}

void GridLayout::ArrangeCells(int axis) {
    int n = static_cast<int>(items_.size());
    // The horizontal pass only sets the cell size. Positions on both axes wait for the vertical
    // pass, since the number of columns and rows can depend on both final dimensions.
    if (axis == 0) {
        for (UiRect* ch : items_) {
            ch->set_minAnchor({0, 1});
            ch->set_maxAnchor({0, 1});
            ch->set_extraSize(cellSize);
        }
        return;
    }
    Rect r = uiRect()->rect();
    int cx = 1, cy = 1;
    int k = std::max(1, fixedCount);
    if (constraint == Constraint::Columns) {
        cx = k;
        if (n > cx) cy = n / cx + (n % cx > 0 ? 1 : 0);
    } else if (constraint == Constraint::Rows) {
        cy = k;
        if (n > cy) cx = n / cy + (n % cy > 0 ? 1 : 0);
    } else {
        // A step of zero or less would make the division meaningless, so the count is unbounded
        // here and is limited by the number of children below.
        cx = cellSize.x + spacing.x <= 0
            ? INT_MAX
            : std::max(1,
                       static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                   (cellSize.x + spacing.x))));
        cy = cellSize.y + spacing.y <= 0
            ? INT_MAX
            : std::max(1,
                       static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                   (cellSize.y + spacing.y))));
    }
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, ax, ay;
    if (startAxis == Axis::Horizontal) {
        perMain = cx;
        // Counts only the cells in use, so alignment works on the real block: 2 children where 5
        // columns fit give ax = 2.
        ax = std::clamp(cx, 1, std::max(1, n));
        ay = std::clamp(cy, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(perMain)))));
    } else {
        perMain = cy;
        ay = std::clamp(cy, 1, std::max(1, n));
        ax = std::clamp(cx, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(perMain)))));
    }
    Vector2 required{ax * cellSize.x + (ax - 1) * spacing.x, ay * cellSize.y + (ay - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Starting from the right or bottom mirrors the index inside the used block: with ax = 3,
        // column 0 becomes 2.
        if (cornerX == 1) px = ax - 1 - px;
        if (cornerY == 1) py = ay - 1 - py;
        PlaceChild(items_[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        PlaceChild(items_[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---- SizeFitter ----

void SizeFitter::Fit(int axis) {
    FitMode m = axis == 0 ? widthFit : heightFit;
    if (m == FitMode::None) return;
    auto* rt = ComponentCast<UiRect>(transform());
    if (!rt) return;
    // Reads sizes that the measure pass for this axis has just refreshed. ControlPass runs this
    // before a group on the same object, so the group arranges inside the fitted size.
    float size = m == FitMode::Min ? LayoutQuery::Min(rt, axis) : LayoutQuery::Preferred(rt, axis);
    rt->SetSizeAlong(axis == 0 ? UiRect::Axis::Horizontal : UiRect::Axis::Vertical, size);
}

// ---- Layouts ----

void Layouts::RebuildNow(UiRect* rect) {
    if (!rect) return;
    // Widths are final before heights are measured, because a height can depend on the width, as
    // in GridLayout::MeasureY.
    CalcPass(rect, &LayoutSizes::MeasureX);
    ControlPass(rect, &LayoutDriver::ArrangeX);
    CalcPass(rect, &LayoutSizes::MeasureY);
    ControlPass(rect, &LayoutDriver::ArrangeY);
}

namespace {
// The layout roots found under the canvases, kept until the object structure changes, and what
// the last rebuild saw: layouts are redone only when a structure, a pose anywhere, a text's
// string or a caller's mark changed since (a still frame lays nothing out).
struct RootCache {
    uint64_t structure = ~uint64_t{0};
    std::vector<Canvas*> canvases;
    std::vector<Ref<UiRect>> roots;
    uint64_t builtStructure = ~uint64_t{0}, builtPoses = 0, builtTexts = ~uint64_t{0};
    bool marked = true;
};
RootCache& Roots() {
    static RootCache cache;
    return cache;
}
}  // namespace

// The argument is not used: one flag covers all roots, so the next RebuildAll redoes every one of
// them.
void Layouts::MarkDirty(UiRect*) { Roots().marked = true; }

void Layouts::RebuildAll() {
    RootCache& cache = Roots();
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::All())
        if (c->isLive() && c->isRoot()) canvases.push_back(c);
    const uint64_t structure = SceneObject::structureVersion();
    // The canvas list is compared as well, so a change in which canvases are live roots refreshes
    // the cache even at the same structure version.
    if (structure != cache.structure || canvases != cache.canvases) {
        std::vector<UiRect*> found;
        for (Canvas* c : canvases) FindRoots(c->sceneObject(), false, found);
        cache.roots.clear();
        for (UiRect* r : found) cache.roots.emplace_back(r);
        cache.canvases = std::move(canvases);
        cache.structure = structure;
    }
    if (!cache.marked && cache.builtStructure == structure && cache.builtPoses == Transform::poseEpoch() &&
        cache.builtTexts == Text::textChanges())
        return;
    // The cached references can outlive their objects; one that no longer resolves is skipped.
    for (auto& r : cache.roots)
        if (UiRect* rect = r.get()) RebuildNow(rect);
    cache.marked = false;
    // The counters are read again after the work, so changes made by the layout itself do not
    // trigger another rebuild next time.
    cache.builtStructure = SceneObject::structureVersion();
    cache.builtPoses = Transform::poseEpoch();
    cache.builtTexts = Text::textChanges();
}

}  // namespace hs
