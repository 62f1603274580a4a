/*
 * Builds the object tree and carries changes of activity through it to the components. A scene
 * owns its roots and an object owns its children, components and transform; the pointers back up
 * own nothing. Activity is cached in activeInHierarchy_, which attaching and finding both read, so
 * creation and SetActive have to keep it right down the subtree.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/coroutine.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace hs {

GameObject::GameObject(std::string name, Scene* scene) : scene_(scene) {
    name_ = std::move(name);
    transform_ = std::make_unique<Transform>();
    transform_->gameObject_ = this;
}

GameObject::~GameObject() {
    // Children first, then components, then the transform.
    children_.clear();
    components_.clear();
    transform_.reset();
}

GameObject* GameObject::CreateIn(Scene& scene, const std::string& name) {
    auto go = std::unique_ptr<GameObject>(new GameObject(name, &scene));
    GameObject* raw = go.get();
    scene.roots_.push_back(std::move(go));
    return raw;
}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    if (parent) {
        GameObject* p = parent->gameObject();
        auto go = std::unique_ptr<GameObject>(new GameObject(name, p->scene_));
        GameObject* raw = go.get();
        raw->parent_ = p;
        // Has to start equal to the parent's flag, since UpdateActiveInHierarchy stops where
        // nothing changes: with the default true under an inactive parent, activating that parent
        // would skip this child and its components.
        raw->activeInHierarchy_ = p->activeInHierarchy_;
        p->children_.push_back(std::move(go));
        return raw;
    }
    return CreateIn(SceneManager::GetActiveScene(), name);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner and storage come before activation, so code run by Engine::Activate can already use
    // transform() and find the component. On an inactive object activation waits for
    // UpdateActiveInHierarchy.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (raw->WantsLifecycle()) Engine::Register(raw);
    if (activeInHierarchy_) {
        if (Engine::AwakeSuspended()) Engine::QueueAwake(raw);
        else Engine::Activate(raw);
    }
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    t->gameObject_ = this;
    // Must run while transform_ still holds the old transform; the next line destroys it, and
    // pointers to it dangle from then on.
    t->CopyFrom(*transform_);
    transform_ = std::move(t);
    transform_->Touch();
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (auto& c : children_) c->CollectSubtree(out);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged flag means the subtree is right already, as the children depend on this
    // object's state through that flag alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Components of this object first, then the children (pre-order, like the engine's).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // A component waiting for destruction is not woken again, but is still deactivated.
        if (c->destroyRequested() && now) continue;
        if (now) {
            if (Engine::AwakeSuspended()) Engine::QueueAwake(c);
            else Engine::Activate(c);
        } else {
            Engine::Deactivate(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // Under an inactive parent just activeSelf_ changes: parentActive is false, the result stays
    // false and no component is called.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
}

// Backtracks: when the rest of the path is missing below the first of two equally named children,
// the second is tried.
static GameObject* FindByPath(GameObject* from, const std::vector<std::string>& parts, size_t i) {
    if (i == parts.size()) return from;
    for (auto& ch : from->children())
        if (ch->name() == parts[i])
            if (auto* g = FindByPath(ch.get(), parts, i + 1)) return g;
    return nullptr;
}

static GameObject* FindByName(GameObject* g, const std::string& name) {
    if (!g->activeInHierarchy()) return nullptr;
    if (g->name() == name) return g;
    for (auto& ch : g->children())
        if (auto* r = FindByName(ch.get(), name)) return r;
    return nullptr;
}

GameObject* GameObject::Find(const std::string& nameOrPath) {
    std::string p = nameOrPath;
    // A leading slash limits a single name to the roots: "/Door" becomes parts {"Door"} and is
    // compared with root names, while "Door" is searched at every depth.
    bool rooted = !p.empty() && p[0] == '/';
    if (rooted) p.erase(0, 1);
    if (p.find('/') != std::string::npos || rooted) {
        std::vector<std::string> parts;
        size_t s = 0;
        while (true) {
            size_t e = p.find('/', s);
            parts.push_back(p.substr(s, e - s));
            if (e == std::string::npos) break;
            s = e + 1;
        }
        for (Scene* sc : SceneManager::LoadedScenes())
            for (auto& r : sc->roots())
                if (r->name() == parts[0])
                    if (auto* g = FindByPath(r.get(), parts, 1); g && g->activeInHierarchy()) return g;
        return nullptr;
    }
    for (Scene* sc : SceneManager::LoadedScenes())
        for (auto& r : sc->roots())
            if (auto* g = FindByName(r.get(), p)) return g;
    return nullptr;
}

// ---- Component ----

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const {
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}
void Component::set_name(std::string n) { if (gameObject_) gameObject_->set_name(std::move(n)); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyRequested();
}

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    if (on) {
        // enabledCalled_ pairs OnEnable with OnDisable; it is set before the call, so a nested
        // set_enabled sees the new state.
        if (!enabledCalled_) { enabledCalled_ = true; OnEnable(); }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

Coroutine Component::StartCoroutine(Routine routine) { return Coroutines::Start(this, std::move(routine)); }
void Component::StopCoroutine(const Coroutine& c) { Coroutines::Stop(c.id()); }
void Component::StopAllCoroutines() { Coroutines::StopAll(this); }

}  // namespace hs
