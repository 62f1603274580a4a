/*
 * Builds and maintains the tree of scene objects and switches their components on and off with it.
 * A parent owns its children, and a scene owns its roots, through unique_ptr. Each object stores
 * its own active flag and a cached one that also takes in its ancestors; SetActive changes the
 * first and RefreshActiveInTree pushes the result down. Changes to the structure or to active
 * state call TouchStructure. Components reach the routine scheduler through short forwarding calls
 * at the end.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"

namespace hs {

SceneObject::SceneObject(std::string name, Scene* scene) : scene_(scene) {
    TouchStructure();
    name_ = std::move(name);
    transform_ = std::make_unique<Transform>();
    transform_->sceneObject_ = this;
}

// The explicit order keeps an object's components alive while its children are destroyed, and its
// transform alive while its components are.
SceneObject::~SceneObject() {
    TouchStructure();
    // Children first, then components, then the transform.
    children_.clear();
    components_.clear();
    transform_.reset();
}

SceneObject* SceneObject::CreateIn(Scene& scene, const std::string& name) {
    auto go = std::unique_ptr<SceneObject>(new SceneObject(name, &scene));
    SceneObject* raw = go.get();
    scene.roots_.push_back(std::move(go));
    return raw;
}

// A child takes its parent's scene and cached active state, so one created under an inactive
// parent starts inactive and components attached to it are not activated. Without a parent it
// becomes a root of the active scene.
SceneObject* SceneObject::Create(const std::string& name, Transform* parent) {
    if (parent) {
        SceneObject* p = parent->sceneObject();
        auto go = std::unique_ptr<SceneObject>(new SceneObject(name, p->scene_));
        SceneObject* raw = go.get();
        raw->parent_ = p;
        raw->activeInTree_ = p->activeInTree_;
        p->children_.push_back(std::move(go));
        return raw;
    }
    return CreateIn(Scenes::Active(), name);
}

// The back pointer is set before registering and activating, so callbacks can already reach the
// object. On an inactive object activation waits until RefreshActiveInTree turns it on.
Component* SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->sceneObject_ = this;
    components_.push_back(std::move(c));
    TouchStructure();
    if (raw->WantsLifecycle()) Engine::Register(raw);
    if (activeInTree_) {
        if (Engine::CreateSuspended()) Engine::QueueCreate(raw);
        else Engine::Activate(raw);
    }
    return raw;
}

// The values are copied while the old transform still exists. It is destroyed by the assignment,
// so pointers to it must not be used afterwards.
void SceneObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    t->sceneObject_ = this;
    t->CopyFrom(*transform_);
    transform_ = std::move(t);
    transform_->Touch();
    transform_->Forget(true);  // the children remembered values through the old transform
    TouchStructure();
}

// Appends in pre-order, each object before its children, and does not clear out first.
void SceneObject::CollectSubtree(std::vector<SceneObject*>& out) {
    out.push_back(this);
    for (auto& c : children_) c->CollectSubtree(out);
}

// Stops where the cached state does not change: switching on a child under an inactive parent
// gives false again, so nothing below is visited or called.
void SceneObject::RefreshActiveInTree(bool parentActive) {
    bool now = parentActive && selfActive_;
    if (now == activeInTree_) return;
    activeInTree_ = now;
    TouchStructure();
    // Components of this object first, then the children (pre-order).
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // A component about to be destroyed is not activated any more, but it is still
        // deactivated.
        if (c->destroyRequested() && now) continue;
        if (now) {
            if (Engine::CreateSuspended()) Engine::QueueCreate(c);
            else Engine::Activate(c);
        } else {
            Engine::Deactivate(c);
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInTree(now);
}

void SceneObject::SetActive(bool on) {
    if (selfActive_ == on) return;
    selfActive_ = on;
    // A root has no parent and counts as having an active one.
    bool parentActive = parent_ ? parent_->activeInTree_ : true;
    RefreshActiveInTree(parentActive);
}

// Matches parts[i] against the direct children and tries the next child of the same name when a
// branch fails. With A/B/C and two children named B, the second is searched if the first has no C.
static SceneObject* FindByPath(SceneObject* from, const std::vector<std::string>& parts, size_t i) {
    if (i == parts.size()) return from;
    for (auto& ch : from->children())
        if (ch->name() == parts[i])
            if (auto* g = FindByPath(ch.get(), parts, i + 1)) return g;
    return nullptr;
}

// Depth first, the object before its children. An inactive object cuts off its whole subtree,
// since nothing below it can be active.
static SceneObject* FindByName(SceneObject* g, const std::string& name) {
    if (!g->activeInTree()) return nullptr;
    if (g->name() == name) return g;
    for (auto& ch : g->children())
        if (auto* r = FindByName(ch.get(), name)) return r;
    return nullptr;
}

// A plain name is searched at any depth, while a leading slash or a slash inside makes it a path
// from a root. "/A/B" becomes the parts A and B; "/A" matches roots only. Scenes are searched
// active first, then the kept one, and only active objects are returned.
SceneObject* SceneObject::Find(const std::string& nameOrPath) {
    std::string p = nameOrPath;
    bool rooted = !p.empty() && p[0] == '/';
    if (rooted) p.erase(0, 1);
    if (p.find('/') != std::string::npos || rooted) {
        std::vector<std::string> parts;
        size_t s = 0;
        while (true) {
            size_t e = p.find('/', s);
            // For the last part e is npos, and substr cuts the huge count off at the end of the
            // string.
            parts.push_back(p.substr(s, e - s));
            if (e == std::string::npos) break;
            s = e + 1;
        }
        for (Scene* sc : Scenes::Loaded())
            for (auto& r : sc->roots())
                if (r->name() == parts[0])
                    if (auto* g = FindByPath(r.get(), parts, 1); g && g->activeInTree()) return g;
        return nullptr;
    }
    for (Scene* sc : Scenes::Loaded())
        for (auto& r : sc->roots())
            if (auto* g = FindByName(r.get(), p)) return g;
    return nullptr;
}

// ---- Component ----

Component::Component() = default;
Component::~Component() = default;

void Component::PauseFrameCalls(bool paused) {
    if (framePaused_ == paused) return;
    framePaused_ = paused;
    Engine::RefreshCalls(this);
}

const std::string& Component::name() const {
    // The function returns a reference, so a component without an object needs a string that
    // outlives the call.
    static const std::string empty;
    return sceneObject_ ? sceneObject_->name() : empty;
}
void Component::set_name(std::string n) {
    if (sceneObject_) sceneObject_->set_name(std::move(n));
}

// Before the component is created, or while its object is inactive, only the flag changes and no
// callback runs.
void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    SceneObject::TouchStructure();
    if (!sceneObject_ || !sceneObject_->activeInTree() || !created_) return;
    if (on) {
        if (!activated_) {
            // Set before the callback, so if OnActivate disables the component again, the nested
            // call sees it as active and runs OnDeactivate.
            activated_ = true;
            OnActivate();
        }
    } else if (activated_) {
        activated_ = false;
        OnDeactivate();
    }
}

// Numbers types from 1 in the order they are first asked for, so 0 is not handed out. try_emplace
// leaves a known type's number unchanged: the first type gets 1, the second 2, and asking for the
// first again gives 1.
uint32_t detail::TypeSlotOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> slots;
    auto [it, added] = slots.try_emplace(std::type_index(type), static_cast<uint32_t>(slots.size() + 1));
    return it->second;
}

RoutineHandle Component::StartRoutine(Routine routine) { return Routines::Start(this, std::move(routine)); }
void Component::StopRoutine(const RoutineHandle& c) { Routines::Stop(c.id()); }
void Component::StopRoutines() { Routines::StopAll(this); }

}  // namespace hs
