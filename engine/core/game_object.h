// GameObject: a named node of a scene. It owns its Transform (a RectTransform for interface
// objects), its components and its children. Structure changes while the engine walks its lists
// are safe: the loop iterates by index and destruction is deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace hs {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    /// Creates an active object under `parent`, or as a root of the active scene.
    static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);
    /// Creates an object in `scene` as a root.
    static GameObject* CreateIn(Scene& scene, const std::string& name);
    ~GameObject() override;

    Transform* transform() const { return transform_.get(); }
    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    std::string tag = "Untagged";
    int layer = 0;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Finds an active object by name (or by path "a/b/c" from a root) in the loaded scenes.
    static GameObject* Find(const std::string& nameOrPath);

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend class Component;
    GameObject(std::string name, Scene* scene);
    Component* AttachComponent(std::unique_ptr<Component> c);
    void ReplaceTransform(std::unique_ptr<Transform> t);
    void UpdateActiveInHierarchy(bool parentActive);
    void CollectSubtree(std::vector<GameObject*>& out);

    std::unique_ptr<Transform> transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

}  // namespace hs

#include "engine/core/transform.h"

namespace hs {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    if constexpr (std::is_base_of_v<Transform, T>) {
        if (auto* existing = dynamic_cast<T*>(transform_.get())) return existing;
        auto t = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = t.get();
        ReplaceTransform(std::move(t));
        return raw;
    } else {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        return static_cast<T*>(AttachComponent(std::move(c)));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    if (auto* t = dynamic_cast<T*>(transform_.get())) return t;
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get()); p && !p->destroyRequested()) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    if (auto* t = dynamic_cast<T*>(transform_.get())) out.push_back(t);
    for (auto& c : components_)
        if (auto* p = dynamic_cast<T*>(c.get()); p && !p->destroyRequested()) out.push_back(p);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* p = g->GetComponent<T>()) return p;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* p = GetComponent<T>()) return p;
    for (auto& ch : children_)
        if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    auto mine = GetComponents<T>();
    out.insert(out.end(), mine.begin(), mine.end());
    for (auto& ch : children_) {
        auto sub = ch->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

}  // namespace hs
