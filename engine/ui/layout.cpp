#include "engine/ui/layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace hs {

namespace {

bool Live(const Component* c) { return c && c->isActiveAndEnabled() && !c->destroyRequested(); }

template <class I>
std::vector<I*> LiveOf(const GameObject* go) {
    std::vector<I*> out;
    if (auto* t = dynamic_cast<I*>(go->transform())) out.push_back(t);
    for (auto& c : go->components())
        if (Live(c.get()))
            if (auto* p = dynamic_cast<I*>(c.get())) out.push_back(p);
    return out;
}

float LayoutProperty(const RectTransform* rect, float (ILayoutElement::*prop)() const, float defaultValue) {
    if (!rect) return 0;
    float best = defaultValue;
    int maxPriority = INT_MIN;
    for (ILayoutElement* e : LiveOf<ILayoutElement>(rect->gameObject())) {
        int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        float v = (e->*prop)();
        if (v < 0) continue;
        if (priority > maxPriority) { best = v; maxPriority = priority; }
        else if (v > best) best = v;
    }
    return best;
}

bool IgnoresLayout(const GameObject* go) {
    for (ILayoutIgnorer* i : LiveOf<ILayoutIgnorer>(go))
        if (i->ignoreLayout()) return true;
    return false;
}

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

void CalcPass(RectTransform* rect, void (ILayoutElement::*fn)()) {
    GameObject* go = rect->gameObject();
    if (!go->activeInHierarchy()) return;
    auto elements = LiveOf<ILayoutElement>(go);
    if (elements.empty()) return;
    // Children first: a group's size depends on its children's.
    for (size_t i = 0; i < go->children().size(); ++i)
        if (auto* ch = dynamic_cast<RectTransform*>(go->children()[i]->transform())) CalcPass(ch, fn);
    for (ILayoutElement* e : elements) (e->*fn)();
}

void ControlPass(RectTransform* rect, void (ILayoutController::*fn)()) {
    GameObject* go = rect->gameObject();
    if (!go->activeInHierarchy()) return;
    auto controllers = LiveOf<ILayoutController>(go);
    if (controllers.empty()) return;
    // Self-fitting controllers first, so a group lays out in its final rectangle.
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) (c->*fn)();
    for (ILayoutController* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) (c->*fn)();
    for (size_t i = 0; i < go->children().size(); ++i)
        if (auto* ch = dynamic_cast<RectTransform*>(go->children()[i]->transform())) ControlPass(ch, fn);
}

void FindRoots(GameObject* go, bool parentIsGroup, std::vector<RectTransform*>& roots) {
    if (!go->activeInHierarchy()) return;
    bool hasController = !LiveOf<ILayoutController>(go).empty();
    bool isGroup = !LiveOf<LayoutGroup>(go).empty();
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    if (hasController && !parentIsGroup && rt) roots.push_back(rt);
    for (size_t i = 0; i < go->children().size(); ++i) FindRoots(go->children()[i].get(), isGroup, roots);
}

}  // namespace

// ---- LayoutUtility ----

float LayoutUtility::GetMinSize(const RectTransform* r, int axis) {
    return LayoutProperty(r, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}
float LayoutUtility::GetPreferredSize(const RectTransform* r, int axis) {
    if (axis == 0)
        return std::max(LayoutProperty(r, &ILayoutElement::minWidth, 0), LayoutProperty(r, &ILayoutElement::preferredWidth, 0));
    return std::max(LayoutProperty(r, &ILayoutElement::minHeight, 0), LayoutProperty(r, &ILayoutElement::preferredHeight, 0));
}
float LayoutUtility::GetFlexibleSize(const RectTransform* r, int axis) {
    return LayoutProperty(r, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

// ---- LayoutGroup ----

void LayoutGroup::Awake() { gameObject()->AddComponent<RectTransform>(); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (auto& ch : gameObject()->children()) {
        if (!ch->activeInHierarchy() || IgnoresLayout(ch.get())) continue;
        if (auto* rt = dynamic_cast<RectTransform*>(ch->transform())) rectChildren_.push_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float mn, float pref, float flex, int axis) {
    totalMin_[axis] = mn;
    totalPreferred_[axis] = pref;
    totalFlexible_[axis] = flex;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = Axis(rectTransform()->rect().size(), axis);
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) const {
    rect->set_anchorMin({0, 1});
    rect->set_anchorMax({0, 1});
    Vector2 ap = rect->anchoredPosition();
    Vector2 size = rect->sizeDelta();
    Vector2 piv = rect->pivot();
    if (axis == 0) ap.x = pos + size.x * piv.x;
    else ap.y = -pos - size.y * (1 - piv.y);
    rect->set_anchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) const {
    rect->set_anchorMin({0, 1});
    rect->set_anchorMax({0, 1});
    Vector2 sd = rect->sizeDelta();
    if (axis == 0) sd.x = size;
    else sd.y = size;
    rect->set_sizeDelta(sd);
    SetChildAlongAxis(rect, axis, pos);
}

// ---- HorizontalOrVerticalLayoutGroup ----

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool control, bool expand,
                                                     float& mn, float& pref, float& flex) const {
    if (!control) {
        mn = 0;
        pref = Axis(child->sizeDelta(), axis);
        flex = 0;
    } else {
        mn = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (expand) flex = std::max(flex, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = pad, totalPref = pad, totalFlex = 0;
    bool other = isVertical ^ (axis == 1);
    for (RectTransform* ch : rectChildren_) {
        float mn, pref, flex;
        GetChildSizes(ch, axis, control, expand, mn, pref, flex);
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
    if (!other && !rectChildren_.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    totalPref = std::max(totalMin, totalPref);
    SetLayoutInputForAxis(totalMin, totalPref, totalFlex, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    float size = Axis(rectTransform()->rect().size(), axis);
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float align = GetAlignmentOnAxis(axis);
    bool other = isVertical ^ (axis == 1);
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    if (other) {
        float inner = size - pad;
        for (RectTransform* ch : rectChildren_) {
            float mn, pref, flex;
            GetChildSizes(ch, axis, control, expand, mn, pref, flex);
            float required = std::clamp(inner, mn, std::max(mn, flex > 0 ? size : pref));
            float start = GetStartOffset(axis, required);
            if (control) SetChildAlongAxis(ch, axis, start, required);
            else SetChildAlongAxis(ch, axis, start + (required - Axis(ch->sizeDelta(), axis)) * align);
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float mult = 0;
    float totalPref = axis == 0 ? preferredWidth() : preferredHeight();
    float totalMin = axis == 0 ? minWidth() : minHeight();
    float totalFlex = axis == 0 ? flexibleWidth() : flexibleHeight();
    float surplus = size - totalPref;
    if (surplus > 0) {
        if (totalFlex == 0) pos = GetStartOffset(axis, totalPref - pad);
        else if (totalFlex > 0) mult = surplus / totalFlex;
    }
    float lerp = 0;
    if (totalMin != totalPref) lerp = Mathf::Clamp01((size - totalMin) / (totalPref - totalMin));
    for (RectTransform* ch : rectChildren_) {
        float mn, pref, flex;
        GetChildSizes(ch, axis, control, expand, mn, pref, flex);
        float childSize = Mathf::Lerp(mn, pref, lerp) + flex * mult;
        if (control) SetChildAlongAxis(ch, axis, pos, childSize);
        else SetChildAlongAxis(ch, axis, pos + (childSize - Axis(ch->sizeDelta(), axis)) * align);
        pos += childSize + spacing;
    }
}

// ---- GridLayoutGroup ----

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(rectChildren_.size());
    int minCols, prefCols;
    if (constraint == Constraint::FixedColumnCount) {
        minCols = prefCols = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        minCols = prefCols = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else {
        minCols = 1;
        prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    float pad = static_cast<float>(padding.horizontal());
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minCols - spacing.x,
                          pad + (cellSize.x + spacing.x) * prefCols - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(rectChildren_.size());
    int minRows;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        float width = rectTransform()->rect().width;
        int cols = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                           (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(n / static_cast<float>(cols)));
    }
    float space = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    int n = static_cast<int>(rectChildren_.size());
    if (axis == 0) {
        for (RectTransform* ch : rectChildren_) {
            ch->set_anchorMin({0, 1});
            ch->set_anchorMax({0, 1});
            ch->set_sizeDelta(cellSize);
        }
        return;
    }
    Rect r = rectTransform()->rect();
    int cx = 1, cy = 1;
    int k = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cx = k;
        if (n > cx) cy = n / cx + (n % cx > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cy = k;
        if (n > cy) cx = n / cy + (n % cy > 0 ? 1 : 0);
    } else {
        cx = cellSize.x + spacing.x <= 0 ? INT_MAX
             : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
        cy = cellSize.y + spacing.y <= 0 ? INT_MAX
             : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    }
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMain, ax, ay;
    if (startAxis == Axis::Horizontal) {
        perMain = cx;
        ax = std::clamp(cx, 1, std::max(1, n));
        ay = std::clamp(cy, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(perMain)))));
    } else {
        perMain = cy;
        ay = std::clamp(cy, 1, std::max(1, n));
        ax = std::clamp(cx, 1, std::max(1, static_cast<int>(std::ceil(n / static_cast<float>(perMain)))));
    }
    Vector2 required{ax * cellSize.x + (ax - 1) * spacing.x, ay * cellSize.y + (ay - 1) * spacing.y};
    Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) { px = i % perMain; py = i / perMain; }
        else { px = i / perMain; py = i % perMain; }
        if (cornerX == 1) px = ax - 1 - px;
        if (cornerY == 1) py = ay - 1 - py;
        SetChildAlongAxis(rectChildren_[i], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(rectChildren_[i], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

// ---- ContentSizeFitter ----

void ContentSizeFitter::Fit(int axis) {
    FitMode m = axis == 0 ? horizontalFit : verticalFit;
    if (m == FitMode::Unconstrained) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    float size = m == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

// ---- LayoutRebuilder ----

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    CalcPass(rect, &ILayoutElement::CalculateLayoutInputHorizontal);
    ControlPass(rect, &ILayoutController::SetLayoutHorizontal);
    CalcPass(rect, &ILayoutElement::CalculateLayoutInputVertical);
    ControlPass(rect, &ILayoutController::SetLayoutVertical);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) {}

void LayoutRebuilder::RebuildAll() {
    std::vector<RectTransform*> roots;
    for (Canvas* c : Canvas::allCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) FindRoots(c->gameObject(), false, roots);
    for (RectTransform* r : roots) ForceRebuildLayoutImmediate(r);
}

}  // namespace hs
