// Templates ("prefabs"): a named builder that makes a fresh object tree under a parent with its
// designer values set. Awake/OnEnable of the new tree run after the builder has returned.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"

namespace hs {

struct Prefab {
    std::string name;
    /// Builds the tree under `parent` (may be nullptr: a scene root) and returns its root.
    std::function<GameObject*(Transform* parent)> build;
};

/// Makes a copy of the template; the root is named after the template.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

/// Makes a copy and returns the root's component T (throws if the root has none).
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
    GameObject* go = Instantiate(prefab, parent);
    T* c = go->GetComponent<T>();
    if (!c) throw std::logic_error("Instantiate: template '" + prefab.name + "' has no component of the asked type at its root");
    return c;
}

/// Deferred destruction at the end of the frame (with its children).
void Destroy(GameObject* go);
void Destroy(Component* c);
/// Immediate destruction (tests and teardown).
void DestroyImmediate(GameObject* go);
void DestroyImmediate(Component* c);

/// While alive, Awake/OnEnable of objects created are held back and run when the last guard
/// goes (scene building and template instantiation use this).
class AwakeBatch {
public:
    AwakeBatch();
    ~AwakeBatch();
    AwakeBatch(const AwakeBatch&) = delete;
    AwakeBatch& operator=(const AwakeBatch&) = delete;
};

}  // namespace hs
