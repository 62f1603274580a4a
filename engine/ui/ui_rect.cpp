/*
 * Keeps an anchored rectangle and the Transform's local position in step, in both directions.
 * Setters store their value and call Apply, which computes the position from the parent's
 * rectangle, writes it and repeats this for child rectangles. A position written from elsewhere
 * arrives in Touch, which derives the offset back from it. The applying_ flag tells the two
 * directions apart, so it must be set around every internal position write. UiRectScreen maps
 * screen points onto the rectangle's plane.
 */
#include "engine/ui/ui_rect.h"

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace hs {

void UiRect::set_minAnchor(Vector2 v) {
    minAnchor_ = v;
    Apply();
}
void UiRect::set_maxAnchor(Vector2 v) {
    maxAnchor_ = v;
    Apply();
}
void UiRect::set_pivot(Vector2 v) {
    pivot_ = v;
    Apply();
}
void UiRect::set_offset(Vector2 v) {
    offset_ = v;
    Apply();
}
void UiRect::set_extraSize(Vector2 v) {
    extraSize_ = v;
    Apply();
}

Vector3 UiRect::offset3D() const { return {offset_.x, offset_.y, localPosition().z}; }

void UiRect::set_offset3D(Vector3 v) {
    offset_ = {v.x, v.y};
    Vector3 lp = localPosition();
    // Only z matters here, and x and y are still the old ones. Without the flag, Touch would
    // recompute offset_ from them and lose the new value.
    applying_ = true;
    Transform::set_localPosition({lp.x, lp.y, v.z});
    applying_ = false;
    Apply();
}

// Distance from the minimum anchor to the rectangle's minimum edge. With offset 10, extra size 100
// and pivot 0.25 it is -15, and maxEdge is 85.
Vector2 UiRect::minEdge() const { return offset_ - Vector2::Scale(extraSize_, pivot_); }
Vector2 UiRect::maxEdge() const { return offset_ + Vector2::Scale(extraSize_, Vector2::one() - pivot_); }

// Moves one edge and leaves the opposite one in place. From those numbers, setting -5 moves the
// edge by 10: the extra size becomes 90 and the offset 17.5, so maxEdge is still 85.
void UiRect::set_minEdge(Vector2 v) {
    Vector2 offset = v - (offset_ - Vector2::Scale(extraSize_, pivot_));
    extraSize_ -= offset;
    offset_ += Vector2::Scale(offset, Vector2::one() - pivot_);
    Apply();
}

void UiRect::set_maxEdge(Vector2 v) {
    Vector2 offset = v - (offset_ + Vector2::Scale(extraSize_, Vector2::one() - pivot_));
    extraSize_ += offset;
    offset_ += Vector2::Scale(offset, pivot_);
    Apply();
}

UiRect* UiRect::parentUiRect() const { return ComponentCast<UiRect>(parent()); }

Rect UiRect::parentRect() const {
    if (auto* p = parentUiRect()) return p->rect();
    return {};
}

Rect UiRect::rect() const {
    // Every change of this rectangle or of one above it passes through Touch, which moves the
    // world stamp on.
    const uint64_t stamp = worldStamp();
    if (stamp == rectStamp_) return rect_;
    Rect pr = parentRect();
    // The anchors take a share of the parent and extraSize is added to it. A parent 400 wide with
    // anchors 0.25 and 0.75 and an extra size of 20 gives 220; with pivot 0.5 the rectangle starts
    // at x = -110, because the pivot is the local origin.
    float w = pr.width * (maxAnchor_.x - minAnchor_.x) + extraSize_.x;
    float h = pr.height * (maxAnchor_.y - minAnchor_.y) + extraSize_.y;
    rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
    rectStamp_ = stamp;
    return rect_;
}

// The point in the parent's space from which offset_ is measured, placed between the two anchors
// by the pivot. For a parent from -200 to 200, anchors 0 and 1 and pivot 0.25, x is -100.
Vector2 UiRect::AnchorReference(const Rect& pr) const {
    Vector2 amin{pr.x + minAnchor_.x * pr.width, pr.y + minAnchor_.y * pr.height};
    Vector2 amax{pr.x + maxAnchor_.x * pr.width, pr.y + maxAnchor_.y * pr.height};
    return {amin.x + (amax.x - amin.x) * pivot_.x, amin.y + (amax.y - amin.y) * pivot_.y};
}

// Order: bottom left, top left, top right, bottom right, with y up.
void UiRect::LocalCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = {r.minX(), r.minY(), 0};
    out[1] = {r.minX(), r.maxY(), 0};
    out[2] = {r.maxX(), r.maxY(), 0};
    out[3] = {r.maxX(), r.minY(), 0};
}

void UiRect::WorldCorners(Vector3 out[4]) const {
    LocalCorners(out);
    for (int i = 0; i < 4; ++i) out[i] = LocalToWorld(out[i]);
}

// Solves the size formula of rect() for extraSize_: 300 in a 400 wide parent with anchors 0 and 1
// stores -100. The offset is untouched, so the size changes around the pivot.
void UiRect::SetSizeAlong(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect pr = parentRect();
    float parentSize = i == 0 ? pr.width : pr.height;
    float span = i == 0 ? maxAnchor_.x - minAnchor_.x : maxAnchor_.y - minAnchor_.y;
    if (i == 0) extraSize_.x = size - parentSize * span;
    else extraSize_.y = size - parentSize * span;
    Apply();
}

void UiRect::PinToEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float a = end ? 1.f : 0.f;
    if (axis == 0) {
        minAnchor_.x = a;
        maxAnchor_.x = a;
        extraSize_.x = size;
    } else {
        minAnchor_.y = a;
        maxAnchor_.y = a;
        extraSize_.y = size;
    }
    float p = axis == 0 ? pivot_.x : pivot_.y;
    // For inset 10, size 50 and pivot 0.5 this gives 35 from the left or bottom edge and -35 from
    // the right or top.
    float pos = end ? -inset - size * (1 - p) : inset + size * p;
    if (axis == 0) offset_.x = pos;
    else offset_.y = pos;
    Apply();
}

void UiRect::Apply() {
    Vector2 ref = AnchorReference(parentRect());
    Vector3 lp = localPosition();
    applying_ = true;
    const Vector3 placed{ref.x + offset_.x, ref.y + offset_.y, lp.z};
    // The rectangle may have changed size in place: still a change for what depends on it.
    if (placed == lp) Touch();
    else Transform::set_localPosition(placed);
    applying_ = false;
    ++rectVersion_;
    // Children come last, since their anchors are resolved against this rectangle's new size.
    ApplyChildren();
}

void UiRect::ApplyChildren() {
    SceneObject* go = sceneObject();
    if (!go) return;
    for (auto& ch : go->children())
        if (auto* rt = ComponentCast<UiRect>(ch->transform())) rt->Apply();
}

void UiRect::Touch() {
    Transform::Touch();
    if (applying_) return;
    // The pose was written from outside (localPosition, position, a new parent): the anchored
    // position follows the new place; the rectangle's size is unchanged.
    Vector2 ref = AnchorReference(parentRect());
    // The inverse of the sum in Apply, so a later Apply puts the element back at the same place.
    Vector3 lp = localPosition();
    offset_ = {lp.x - ref.x, lp.y - ref.y};
    ++rectVersion_;
}

void UiRect::CopyFrom(const Transform& t) {
    Transform::CopyFrom(t);
    // The fields are copied after the base call, so any offset that Touch derived during it is
    // overwritten.
    if (auto* rt = dynamic_cast<const UiRect*>(&t)) {
        minAnchor_ = rt->minAnchor_;
        maxAnchor_ = rt->maxAnchor_;
        pivot_ = rt->pivot_;
        offset_ = rt->offset_;
        extraSize_ = rt->extraSize_;
        return;
    }
    // A plain Transform becoming an interface rectangle keeps its offset as the anchored
    // position, so a fresh object sits at the centre of its parent.
    Vector3 lp = t.localPosition();
    offset_ = {lp.x, lp.y};
    applying_ = true;
    Vector2 ref = AnchorReference(parentRect());
    Transform::set_localPosition({ref.x + lp.x, ref.y + lp.y, lp.z});
    applying_ = false;
}

// ---- UiRectScreen ----

bool UiRectScreen::ScreenToWorld(const UiRect* rect, Vector2 sp, const Camera* cam, Vector3& world) {
    if (!rect) return false;
    Ray ray = cam ? cam->RayThroughScreen({sp.x, sp.y, 0}) : Ray({sp.x, sp.y, -100000.f}, {0, 0, 1});
    Plane plane(rect->rotation() * Vector3::forward(), rect->position());
    float enter = 0;
    float vdot = Vector3::Dot(ray.direction, plane.normal);
    // A ray parallel to the plane has no single hit, and the division below would blow up.
    if (std::fabs(vdot) < 1e-6f) return false;
    enter = (-Vector3::Dot(ray.origin, plane.normal) - plane.distance) / vdot;
    // With a camera, a hit behind the ray's origin does not count.
    if (cam && enter < 0) return false;
    world = ray.At(enter);
    return true;
}

bool UiRectScreen::ScreenToLocal(const UiRect* rect, Vector2 sp, const Camera* cam, Vector2& local) {
    Vector3 w;
    if (!ScreenToWorld(rect, sp, cam, w)) return false;
    Vector3 l = rect->WorldToLocal(w);
    local = {l.x, l.y};
    return true;
}

// All four edges are inclusive, so a point on a border shared by two rectangles is inside both.
bool UiRectScreen::ContainsScreenPoint(const UiRect* rect, Vector2 sp, const Camera* cam) {
    Vector2 local;
    if (!ScreenToLocal(rect, sp, cam, local)) return false;
    Rect r = rect->rect();
    return local.x >= r.minX() && local.x <= r.maxX() && local.y >= r.minY() && local.y <= r.maxY();
}

Vector2 UiRectScreen::WorldToScreen(const Camera* cam, Vector3 world) {
    if (!cam) return {world.x, world.y};
    Vector3 s = cam->WorldToScreen(world);
    return {s.x, s.y};
}

}  // namespace hs
