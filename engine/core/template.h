// Templates: a named builder that makes a fresh object tree under a parent with its
// designer values set. OnCreate/OnActivate of the new tree run after the builder has returned.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/scene_object.h"

namespace hs {

struct Template {
    std::string name;
    /// Builds the tree under `parent` (may be nullptr: a scene root) and returns its root.
    std::function<SceneObject*(Transform* parent)> build;
};

/// Makes a copy of the template; the root is named after the template.
SceneObject* Spawn(const Template& tmpl, Transform* parent = nullptr);

/// Makes a copy and returns the root's component T (throws if the root has none).
template <class T>
T* Spawn(const Template& tmpl, Transform* parent = nullptr) {
    SceneObject* go = Spawn(tmpl, parent);
    T* c = go->Get<T>();
    if (!c)
        throw std::logic_error("Spawn: template '" + tmpl.name + "' has no component of the asked type at its root");
    return c;
}

/// Deferred destruction at the end of the frame (with its children).
void Destroy(SceneObject* go);
void Destroy(Component* c);
/// Immediate destruction (tests and teardown).
void DestroyNow(SceneObject* go);
void DestroyNow(Component* c);

/// While alive, OnCreate/OnActivate of objects created are held back and run when the last guard
/// goes (scene building and template instantiation use this).
class CreateBatch {
public:
    CreateBatch();
    ~CreateBatch();
    CreateBatch(const CreateBatch&) = delete;
    CreateBatch& operator=(const CreateBatch&) = delete;
};

}  // namespace hs
