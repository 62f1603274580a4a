/*
 * Works out world poses from local ones by walking up the parents, and edits the order and shape
 * of the tree. World values are computed on first request and kept; Touch runs Forget, which drops
 * them on this transform and below. Any change of local pose or parent must therefore end in
 * Touch, or later reads return stale values.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/scene.h"

namespace hs {

// The climb stops at the first marked transform, because a marked one has its whole chain to the
// root marked. A bit of 0 stores no value but still lets the next Forget reach this transform,
// which worldStamp relies on.
void Transform::Remember(uint8_t bit) const {
    cached_ |= bit;
    for (const Transform* t = this; t && !t->remembers_; t = t->parent()) t->remembers_ = true;
}

// An unmarked transform has nothing remembered below it, so the walk stops there. wholeTree
// overrides this for a new transform placed above children that still remember.
void Transform::Forget(bool wholeTree) const {
    if (!remembers_ && !wholeTree) return;
    remembers_ = false;
    cached_ = 0;
    ++worldStamp_;
    if (const SceneObject* g = sceneObject())
        for (auto& ch : g->children()) ch->transform()->Forget(wholeTree);
}

// Multiplies per axis and ignores rotation: 2 under a parent of 3 gives 6.
Vector3 Transform::worldScale() const {
    if (Cached(kScale)) return cachedScale_;
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
    cachedScale_ = s;
    Remember(kScale);
    return s;
}

Quaternion Transform::rotation() const {
    if (Cached(kRotation)) return cachedRotation_;
    Quaternion q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    cachedRotation_ = q;
    Remember(kRotation);
    return q;
}

void Transform::WorldBasis(Vector3& origin, Vector3& xStep, Vector3& yStep) const {
    if (!Cached(kBasis)) {
        // Composed from the parent's basis (its z step included), so each object of a deep
        // interface tree costs a few products once per pose change, not a walk to the root.
        Vector3 o{}, ex{1, 0, 0}, ey{0, 1, 0}, ez{0, 0, 1};
        if (const Transform* p = parent()) {
            // This call also fills the parent's cachedBasis_[3], which the next line reads.
            p->WorldBasis(o, ex, ey);
            ez = p->cachedBasis_[3];
        }
        // Turns a vector in the parent's space into a world one. Under an unrotated root at x 10
        // with scale 2, a local x of 3 puts the origin at 10 + 2 * 3 = 16.
        auto map = [&](Vector3 d) { return ex * d.x + ey * d.y + ez * d.z; };
        cachedBasis_[0] = o + map(localPosition_);
        cachedBasis_[1] = map(localRotation_ * Vector3{localScale_.x, 0, 0});
        cachedBasis_[2] = map(localRotation_ * Vector3{0, localScale_.y, 0});
        cachedBasis_[3] = map(localRotation_ * Vector3{0, 0, localScale_.z});
        Remember(kBasis);
    }
    origin = cachedBasis_[0];
    xStep = cachedBasis_[1];
    yStep = cachedBasis_[2];
}

void Transform::set_rotation(Quaternion q) {
    Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    set_localRotation(p ? p->rotation().inverse() * q : q);
}

Vector3 Transform::LocalToWorld(Vector3 local) const {
    Vector3 v = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    Transform* p = parent();
    return p ? p->LocalToWorld(v) : v;
}

Vector3 Transform::WorldToLocal(Vector3 world) const {
    Transform* p = parent();
    Vector3 v = p ? p->WorldToLocal(world) : world;
    v = localRotation_.inverse() * (v - localPosition_);
    // An axis scaled to 0 cannot be undone, so it gives 0 instead of dividing by zero.
    auto safe = [](float a, float s) { return s != 0 ? a / s : 0.f; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
    if (Cached(kPosition)) return cachedPosition_;
    Transform* p = parent();
    cachedPosition_ = p ? p->LocalToWorld(localPosition_) : localPosition_;
    Remember(kPosition);
    return cachedPosition_;
}

void Transform::set_position(Vector3 world) {
    Transform* p = parent();
    set_localPosition(p ? p->WorldToLocal(world) : world);
}

// Both local values are worked out before either is written, and one Touch covers both.
void Transform::set_pose(Vector3 world, Quaternion q) {
    const Transform* p = parent();
    const Vector3 lp = p ? p->WorldToLocal(world) : world;
    const Quaternion lq = p ? p->rotation().inverse() * q : q;
    if (lp == localPosition_ && lq == localRotation_) return;
    localPosition_ = lp;
    localRotation_ = lq;
    Touch();
}

int Transform::childCount() const { return static_cast<int>(sceneObject()->children().size()); }

Transform* Transform::child(int index) const {
    auto& ch = sceneObject()->children();
    if (index < 0 || index >= static_cast<int>(ch.size()))
        throw std::out_of_range("Transform::child: index " + std::to_string(index) + " out of range on '" + name() +
                                "'");
    return ch[index]->transform();
}

// The list that owns `g`; the const_cast lets MoveToIndex and SetParent edit it.
static std::vector<std::unique_ptr<SceneObject>>& SiblingList(SceneObject* g) {
    if (g->parent()) return const_cast<std::vector<std::unique_ptr<SceneObject>>&>(g->parent()->children());
    return const_cast<std::vector<std::unique_ptr<SceneObject>>&>(g->scene()->roots());
}

int Transform::siblingIndex() const {
    auto& list = SiblingList(sceneObject());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == sceneObject()) return static_cast<int>(i);
    return 0;
}

void Transform::MoveToIndex(int index) {
    auto& list = SiblingList(sceneObject());
    int cur = siblingIndex();
    // The index is the final place, counted after removal: moving A to 2 in A B C D gives B C A D.
    // Values out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (cur == index) return;
    auto item = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(item));
    SceneObject::TouchStructure();
    Touch();
}

void Transform::MoveToLast() { MoveToIndex(static_cast<int>(SiblingList(sceneObject()).size()) - 1); }

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    SceneObject* g = sceneObject();
    SceneObject* np = newParent ? newParent->sceneObject() : nullptr;
    if (np == g->parent()) return;
    // Starts at the new parent itself, so an object cannot become its own parent either. A cycle
    // would make walks to the root endless.
    for (SceneObject* a = np; a; a = a->parent())
        if (a == g)
            throw std::logic_error("Transform::SetParent: '" + g->name() +
                                   "' cannot become a child of its own descendant");
    // Read before the move, while parent() still leads up the old chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = worldScale();
    auto& from = SiblingList(g);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == g; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    Scene* scene = np ? np->scene() : g->scene();
    g->parent_ = np;
    SceneObject::TouchStructure();
    if (np) np->children_.push_back(std::move(owned));
    else scene->roots_.push_back(std::move(owned));
    if (g->scene_ != scene) {
        std::vector<SceneObject*> sub;
        g->CollectSubtree(sub);
        for (auto* s : sub) s->scene_ = scene;
    }
    if (keepWorldPose) {
        set_position(wp);
        set_rotation(wr);
        Vector3 ps = newParent ? newParent->worldScale() : Vector3::one();
        // World scale 6 under a parent of 2 becomes local 3; under a parent of 0 the 6 is kept.
        auto safe = [](float a, float s) { return s != 0 ? a / s : a; };
        set_localScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    // Needed even after the setters: they skip Touch for equal values, while the world values
    // remembered above belong to the old parent.
    Touch();
    g->RefreshActiveInTree(np ? np->activeInTree() : true);
}

// Takes the first child of each name and never backtracks: with two children 'a', 'a/b' searches
// only the first. An empty path looks for a child with an empty name, not this transform.
Transform* Transform::Find(const std::string& path) const {
    const SceneObject* cur = sceneObject();
    size_t s = 0;
    while (s <= path.size()) {
        size_t e = path.find('/', s);
        std::string part = path.substr(s, e == std::string::npos ? std::string::npos : e - s);
        const SceneObject* next = nullptr;
        for (auto& ch : cur->children())
            if (ch->name() == part) {
                next = ch.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (e == std::string::npos) break;
        s = e + 1;
    }
    return cur->transform();
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent()) t = t->parent();
    return const_cast<Transform*>(t);
}

bool Transform::IsUnder(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == p) return true;
    return false;
}

}  // namespace hs
