/*
 * Places a rectangle inside its parent's rectangle from anchors, pivot, anchored position and size
 * delta, and converts screen points to and from it. The layout fields are the source: setters
 * change them and call Apply, which writes the local position and then does the same for the
 * children. Writes to the pose itself go the other way, through Touch, which recomputes the
 * anchored position. The applying_ flag tells the two directions apart, so every internal position
 * write must be wrapped in it.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace hs {

void RectTransform::set_anchorMin(Vector2 v) { anchorMin_ = v; Apply(); }
void RectTransform::set_anchorMax(Vector2 v) { anchorMax_ = v; Apply(); }
void RectTransform::set_pivot(Vector2 v) { pivot_ = v; Apply(); }
void RectTransform::set_anchoredPosition(Vector2 v) { anchoredPosition_ = v; Apply(); }
void RectTransform::set_sizeDelta(Vector2 v) { sizeDelta_ = v; Apply(); }

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

void RectTransform::set_anchoredPosition3D(Vector3 v) {
    anchoredPosition_ = {v.x, v.y};
    Vector3 lp = localPosition();
    // Only z changes here, yet without the flag Touch would overwrite the new anchoredPosition_
    // with one derived from the old x and y. Apply then reads z back and sets x and y.
    applying_ = true;
    Transform::set_localPosition({lp.x, lp.y, v.z});
    applying_ = false;
    Apply();
}

// The lower-left corner measured from the lower-left anchor point; offsetMax is the same for the
// upper-right pair. The parent's size cancels out, so neither needs it.
Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::set_offsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one in place. With size 100, pivot
    // 0.5 and position 0 the minimum is -50; setting -30 gives offset 20, size 80 and position 10,
    // so the maximum is still 10 + 40 = 50.
    Vector2 offset = v - (anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_));
    sizeDelta_ -= offset;
    anchoredPosition_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Apply();
}

void RectTransform::set_offsetMax(Vector2 v) {
    // Mirror of set_offsetMin: growth is shared out by the pivot so that the lower-left corner
    // stays. With size 100, pivot 0.25 and position 0, moving the maximum from 75 to 95 gives size
    // 120 and position 5, and the minimum remains -25.
    Vector2 offset = v - (anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += Vector2::Scale(offset, pivot_);
    Apply();
}

RectTransform* RectTransform::parentRectTransform() const {
    return dynamic_cast<RectTransform*>(parent());
}

Rect RectTransform::parentRect() const {
    if (auto* p = parentRectTransform()) return p->rect();
    return {};
}

// The size is the parent's share between the anchors plus sizeDelta_, worked out on each call by
// walking up the parents. The origin is this rectangle's own pivot: width 200 with pivot 0.25 runs
// from x = -50 to 150.
Rect RectTransform::rect() const {
    Rect pr = parentRect();
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

// The point in the parent's local space from which anchoredPosition_ is measured: the pivot's
// fraction of the way between the two anchor points. For a parent spanning -400 to 400, anchors 0
// and 1 with pivot 0.5 give 0.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    Vector2 amin{pr.x + anchorMin_.x * pr.width, pr.y + anchorMin_.y * pr.height};
    Vector2 amax{pr.x + anchorMax_.x * pr.width, pr.y + anchorMax_.y * pr.height};
    return {amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
}

// Corners run from bottom-left through top-left and top-right to bottom-right; GetWorldCorners
// keeps this order.
void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = TransformPoint(out[i]);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect pr = parentRect();
    float parentSize = i == 0 ? pr.width : pr.height;
    float span = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    // Inverts the size formula in rect(): for a parent 800 wide, anchors 0.25 to 0.75 and a wanted
    // size of 300, the delta is 300 - 400 = -100.
    if (i == 0) sizeDelta_.x = size - parentSize * span;
    else sizeDelta_.y = size - parentSize * span;
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.f : 0.f;
    if (axis == 0) { anchorMin_.x = a; anchorMax_.x = a; sizeDelta_.x = size; }
    else { anchorMin_.y = a; anchorMax_.y = a; sizeDelta_.y = size; }
    float p = axis == 0 ? pivot_.x : pivot_.y;
    // Both anchors now sit on the chosen edge, so the pivot's distance from it is the position,
    // negative when measured from the top or right. Inset 10, size 100 and pivot 0.5 from the
    // right give -60, putting the right side 10 inside the parent.
    float pos = end ? -inset - size * (1 - p) : inset + size * p;
    if (axis == 0) anchoredPosition_.x = pos;
    else anchoredPosition_.y = pos;
    Apply();
}

void RectTransform::Apply() {
    Vector2 ref = AnchorReference(parentRect());
    Vector3 lp = localPosition();
    applying_ = true;
    Transform::set_localPosition({ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z});
    applying_ = false;
    ++rectVersion_;
    // The children's reference points depend on this rectangle's size and pivot, so they are
    // placed again, recursively. A child without a RectTransform ends the descent on its branch.
    ApplyChildren();
}

void RectTransform::ApplyChildren() {
    GameObject* go = gameObject();
    if (!go) return;
    for (auto& ch : go->children())
        if (auto* rt = dynamic_cast<RectTransform*>(ch->transform())) rt->Apply();
}

void RectTransform::Touch() {
    Transform::Touch();
    if (applying_) return;
    // The pose was written from outside (localPosition, position, a new parent): the anchored
    // position follows the new place; the rectangle's size is unchanged.
    Vector2 ref = AnchorReference(parentRect());
    Vector3 lp = localPosition();
    // Inverse of the sum in Apply: local x 30 with a reference of 10 gives an anchored x of 20.
    anchoredPosition_ = {lp.x - ref.x, lp.y - ref.y};
    ++rectVersion_;
}

void RectTransform::CopyFrom(const Transform& t) {
    Transform::CopyFrom(t);
    if (auto* rt = dynamic_cast<const RectTransform*>(&t)) {
        anchorMin_ = rt->anchorMin_;
        anchorMax_ = rt->anchorMax_;
        pivot_ = rt->pivot_;
        anchoredPosition_ = rt->anchoredPosition_;
        sizeDelta_ = rt->sizeDelta_;
        return;
    }
    // A plain Transform becoming an interface rectangle keeps its offset as the anchored
    // position, so a fresh object sits at the centre of its parent.
    Vector3 lp = t.localPosition();
    anchoredPosition_ = {lp.x, lp.y};
    applying_ = true;
    // The old offset now counts from the anchor reference: x = 5 with a reference of 100 ends at
    // local x 105 while the anchored x stays 5.
    Vector2 ref = AnchorReference(parentRect());
    Transform::set_localPosition({ref.x + lp.x, ref.y + lp.y, lp.z});
    applying_ = false;
}

// ---- RectTransformUtility ----

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 sp,
                                                              const Camera* cam, Vector3& world) {
    if (!rect) return false;
    // Without a camera, screen pixels are taken as world x and y, and the ray starts far back and
    // runs along +z. A rectangle facing it at z = 0 is met at distance 100000, at exactly (sp.x,
    // sp.y, 0).
    Ray ray = cam ? cam->ScreenPointToRay({sp.x, sp.y, 0}) : Ray({sp.x, sp.y, -100000.f}, {0, 0, 1});
    Plane plane(rect->rotation() * Vector3::forward(), rect->position());
    float enter = 0;
    float vdot = Vector3::Dot(ray.direction, plane.normal);
    // A ray almost parallel to the plane has no usable crossing, and the division below would blow
    // up; world is left unwritten.
    if (std::fabs(vdot) < 1e-6f) return false;
    enter = (-Vector3::Dot(ray.origin, plane.normal) - plane.distance) / vdot;
    // With a camera, a plane behind the ray's origin counts as a miss.
    if (cam && enter < 0) return false;
    world = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 sp,
                                                              const Camera* cam, Vector2& local) {
    Vector3 w;
    if (!ScreenPointToWorldPointInRectangle(rect, sp, cam, w)) return false;
    Vector3 l = rect->InverseTransformPoint(w);
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 sp, const Camera* cam) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, sp, cam, local)) return false;
    Rect r = rect->rect();
    // Testing in local space covers rotated and scaled rectangles. All four edges are inclusive,
    // so a point on a border shared by two rectangles lies in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace hs
