#include "engine/core/transform.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/scene.h"

namespace hs {

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::set_rotation(Quaternion q) {
    Transform* p = parent();
    set_localRotation(p ? p->rotation().inverse() * q : q);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 v = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
    Transform* p = parent();
    return p ? p->TransformPoint(v) : v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Transform* p = parent();
    Vector3 v = p ? p->InverseTransformPoint(world) : world;
    v = localRotation_.inverse() * (v - localPosition_);
    auto safe = [](float a, float s) { return s != 0 ? a / s : 0.f; };
    return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 world) {
    Transform* p = parent();
    set_localPosition(p ? p->InverseTransformPoint(world) : world);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& ch = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(ch.size()))
        throw std::out_of_range("Transform::GetChild: index " + std::to_string(index) + " out of range on '" + name() + "'");
    return ch[index]->transform();
}

static std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject* g) {
    if (g->parent()) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(g->parent()->children());
    return const_cast<std::vector<std::unique_ptr<GameObject>>&>(g->scene()->roots());
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList(gameObject());
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == gameObject()) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList(gameObject());
    int cur = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (cur == index) return;
    auto item = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(item));
    Touch();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList(gameObject()).size()) - 1); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* g = gameObject();
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == g->parent()) return;
    for (GameObject* a = np; a; a = a->parent())
        if (a == g) throw std::logic_error("Transform::SetParent: '" + g->name() + "' cannot become a child of its own descendant");
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    auto& from = SiblingList(g);
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == g; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.erase(it);
    Scene* scene = np ? np->scene() : g->scene();
    g->parent_ = np;
    if (np) np->children_.push_back(std::move(owned));
    else scene->roots_.push_back(std::move(owned));
    if (g->scene_ != scene) {
        std::vector<GameObject*> sub;
        g->CollectSubtree(sub);
        for (auto* s : sub) s->scene_ = scene;
    }
    if (worldPositionStays) {
        set_position(wp);
        set_rotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        auto safe = [](float a, float s) { return s != 0 ? a / s : a; };
        set_localScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
    }
    Touch();
    g->UpdateActiveInHierarchy(np ? np->activeInHierarchy() : true);
}

Transform* Transform::Find(const std::string& path) const {
    const GameObject* cur = gameObject();
    size_t s = 0;
    while (s <= path.size()) {
        size_t e = path.find('/', s);
        std::string part = path.substr(s, e == std::string::npos ? std::string::npos : e - s);
        const GameObject* next = nullptr;
        for (auto& ch : cur->children())
            if (ch->name() == part) { next = ch.get(); break; }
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

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == p) return true;
    return false;
}

}  // namespace hs
