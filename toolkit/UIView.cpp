/*
 * Slides the parts of a view between their laid-out and hidden places while the alpha of its group
 * fades. OnCreate measures the parts once and stores both places in each ViewChild; Show and Close
 * then flip IsShow, start the fade and hand the parts to ShowChild. The running callbacks share
 * IsShow: they read it to pick the direction of the fade and to decide whether follow-up parts
 * start. Status reaches its settled value only in the two end methods.
 */
#include "toolkit/UIView.h"

#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "util/ComponentExtensions.h"

using namespace hs;
using namespace hs::util;

namespace hs::toolkit {

UiRect* ViewChild::Rect() const { return partObject ? partObject->Get<UiRect>() : nullptr; }

// Vertical offsets count from the bottom edge and horizontal ones from the centre. A part of 400 ×
// 200 with its pivot in the middle hides at y 1180 or -100, or at x -1160 or 1160.
Vector3 UIView::HidePlace(HideDirection d, Vector3 show, Vector2 size, Vector2 pivot) {
    // Stretched parts report their size relative to the screen they stretch over.
    float w = size.x > 0 ? size.x : size.x + kScreenWidth;
    float h = size.y > 0 ? size.y : size.y + kScreenHeight;
    switch (d) {
        case HideDirection::上: return {show.x, h * pivot.y + kScreenHeight, 0};
        case HideDirection::下: return {show.x, h * (pivot.y - 1), 0};
        case HideDirection::左: return {-(w * (1 - pivot.x) + kScreenWidth / 2), show.y, 0};
        case HideDirection::右: return {w * pivot.x + kScreenWidth / 2, show.y, 0};
    }
    return show;
}

// AllChilds keeps pointers into the vectors themselves, so Childs and the nested NextChilds must
// keep their elements in place after creation.
void UIView::Collect(std::vector<ViewChild>& from) {
    for (auto& c : from) AllChilds.push_back(&c);
    for (auto& c : from) Collect(c.NextChilds);
}

void UIView::SetHits(bool on) {
    if (!Group) return;
    Group->blocksPointer = on;
}

void UIView::OnCreate() {
    Group = hs::Ref(sceneObject()->Get<UiGroup>());
    if (!Group) Group = hs::Ref(sceneObject()->Add<UiGroup>());
    AllChilds.clear();
    Collect(Childs);
    for (ViewChild* c : AllChilds) {
        UiRect* r = c->Rect();
        if (!r) continue;
        c->ShowPosition = {r->offset().x, r->offset().y, 0};
        c->HidePosition = HidePlace(c->Direction, c->ShowPosition, r->extraSize(), r->pivot());
        c->Offset = c->HidePosition - c->ShowPosition;
    }
    // A view that starts open keeps its parts as laid out; the hidden places are already stored
    // for the first Close.
    if (InitShow) {
        IsShow = true;
        return;
    }
    IsShow = false;
    Status = ShowStatus::隐藏;
    if (ChangeRaycasts) SetHits(false);
    if (ChangeAlpha) Group->alpha = 0;
    for (ViewChild* c : AllChilds)
        if (UiRect* r = c->Rect()) r->set_offset({c->HidePosition.x, c->HidePosition.y});
}

void UIView::OnFrame() {
    if (Status == ShowStatus::展示) CheckOffExtensions::CheckOff(ClickOff, [this] { Close(); });
}

void UIView::Show() {
    if (IsShow || (StaticSwitch && Status != ShowStatus::隐藏)) return;
    IsShow = true;
    Status = ShowStatus::动画中;
    ShowAnimationStart();
    ComponentExtensions::Transition(
        this,
        [this](float t) {
            if (ChangeAlpha && Group) Group->alpha = GetM(t);
        },
        ShowDuration, false, 0, [this] { ShowAnimationEnd(); });
    MoveParts(Childs);
}

void UIView::Close() {
    // With StaticSwitch a running animation must finish first; without it, a view that is still
    // opening can be closed.
    if (!IsShow || (StaticSwitch && Status != ShowStatus::展示)) return;
    IsShow = false;
    Status = ShowStatus::动画中;
    CloseAnimationStart();
    ComponentExtensions::Transition(
        this,
        [this](float t) {
            if (ChangeAlpha && Group) Group->alpha = GetM(t);
        },
        CloseDuration, false, 0, [this] { CloseAnimationEnd(); });
    CloseAnimation();
}

void UIView::ShowAnimationEnd() {
    if (ChangeRaycasts) SetHits(IsShow);
    Status = ShowStatus::展示;
    if (ShowAnimationEndFun) ShowAnimationEndFun();
}

void UIView::CloseAnimationEnd() {
    // Pointer hits change only when an animation ends, so a closing view keeps its setting until
    // it is hidden.
    if (ChangeRaycasts) SetHits(IsShow);
    Status = ShowStatus::隐藏;
    if (CloseAnimationEndFun) CloseAnimationEndFun();
}

void UIView::ShowAnimation() { MoveParts(Childs); }

void UIView::CloseAnimation() {
    // Close has already cleared IsShow, so the callback starts no follow-ups unless the view has
    // been reopened in the meantime.
    for (ViewChild* c : AllChilds)
        ShowChild(*c, IsShow, [this, c] {
            for (auto& e : c->EndEvent)
                if (e) e();
            if (IsShow) MoveParts(c->NextChilds);
        });
}

void UIView::MoveParts(std::vector<ViewChild>& parts) {
    for (auto& part : parts) {
        ViewChild* p = &part;
        ShowChild(part, IsShow, [this, p] {
            for (auto& e : p->EndEvent)
                if (e) e();
            if (IsShow) MoveParts(p->NextChilds);
        });
    }
}

void UIView::ShowChild(const ViewChild& child, bool isShow, std::function<void()> end) {
    Ref<UiRect> rect(child.Rect());
    // The places and isShow are copied into the slide, which fixes its direction at the start,
    // while the fade reads IsShow at each step. Showing runs from hide at t = 0 to hide - offset,
    // the laid-out place, at t = 1.
    Vector3 hide = child.HidePosition, offset = child.Offset;
    ComponentExtensions::Transition(
        this,
        [rect, hide, offset, isShow](float t) {
            if (!rect) return;
            Vector3 p = hide - offset * GetM(t, isShow);
            rect->set_offset({p.x, p.y});
        },
        isShow ? child.ShowDuration : child.CloseDuration, false, 0, std::move(end));
}

}  // namespace hs::toolkit
