// SceneObject: a named node of a scene. It owns its Transform (a UiRect for interface
// objects), its components and its children. Structure changes while the engine walks its lists
// are safe: the loop iterates by index and destruction is deferred to the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace hs {

class Component;
class Transform;
class Scene;

class SceneObject final : public Object {
public:
    /// Creates an active object under `parent`, or as a root of the active scene.
    static SceneObject* Create(const std::string& name = "SceneObject", Transform* parent = nullptr);
    /// Creates an object in `scene` as a root.
    static SceneObject* CreateIn(Scene& scene, const std::string& name);
    ~SceneObject() override;

    Transform* transform() const { return transform_.get(); }
    Scene* scene() const { return scene_; }
    SceneObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    bool selfActive() const { return selfActive_; }
    bool activeInTree() const { return activeInTree_; }
    void SetActive(bool on);

    std::string tag = "Untagged";
    int layer = 0;

    template <class T, class... Args>
    T* Add(Args&&... args);
    template <class T>
    T* Get() const;
    template <class T>
    std::vector<T*> GetAll() const;
    template <class T>
    T* FindInParents() const;
    template <class T>
    T* FindInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindAllInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Finds an active object by name (or by path "a/b/c" from a root) in the loaded scenes.
    static SceneObject* Find(const std::string& nameOrPath);

    /// Grows whenever any object's tree shape, active state or components change (creation,
    /// destruction requests and destruction, reparenting and sibling order, activation, enabling,
    /// adding a component). Systems that keep lists derived from the trees rebuild them when it
    /// differs from the value they saw.
    static uint64_t structureVersion() { return structureVersion_; }
    static void TouchStructure() { ++structureVersion_; }

private:
    friend class Transform;
    friend class Scene;
    friend class Scenes;
    friend class Engine;
    friend class Component;
    SceneObject(std::string name, Scene* scene);
    Component* Attach(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void RefreshActiveInTree(bool parentActive);
    void CollectSubtree(std::vector<SceneObject*>& out);

    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool selfActive_ = true;
    bool activeInTree_ = true;
    static inline uint64_t structureVersion_ = 0;
};

}  // namespace hs

#include "engine/core/transform.h"

namespace hs {

template <class T, class... Args>
T* SceneObject::Add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "Add<T>: T must derive from Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* existing = dynamic_cast<T*>(transform_.get())) return existing;
        auto t = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    } else {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        c->calls_ = detail::CallsOf<T>();
        return static_cast<T*>(Attach(std::move(c)));
    }
}

template <class T>
T* SceneObject::Get() const {
    if (auto* t = ComponentCast<T>(transform_.get())) return t;
    for (auto& c : components_)
        if (auto* p = ComponentCast<T>(c.get()); p && !p->destroyRequested()) return p;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetAll() const {
    std::vector<T*> out;
    if (auto* t = ComponentCast<T>(transform_.get())) out.push_back(t);
    for (auto& c : components_)
        if (auto* p = ComponentCast<T>(c.get()); p && !p->destroyRequested()) out.push_back(p);
    return out;
}

template <class T>
T* SceneObject::FindInParents() const {
    for (const SceneObject* g = this; g; g = g->parent_)
        if (auto* p = g->Get<T>()) return p;
    return nullptr;
}

template <class T>
T* SceneObject::FindInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInTree_) return nullptr;
    if (auto* p = Get<T>()) return p;
    for (auto& ch : children_)
        if (auto* p = ch->FindInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindAllInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInTree_) return out;
    auto mine = GetAll<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (auto& ch : children_) {
        auto sub = ch->FindAllInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace hs
