// Component: a behaviour attached to a GameObject.
//
// The lifecycle contract (tested by tests/engine/core/lifecycle_test.cpp):
//   Awake      once, when the component exists on an object active in the hierarchy (at
//              AddComponent, or at the object's first activation). Prefab instantiation and scene
//              building defer it until the whole tree is built, so designer values are set first.
//   OnEnable   after Awake and on every later activation while `enabled`.
//   Start      once, before the component's first Update, in the frame after it became live.
//   FixedUpdate each physics step; Update each frame; LateUpdate after every Update.
//   OnDisable  when the object leaves the active hierarchy, or `enabled` turns false.
//   OnDestroy  when destroyed, if Awake ran. Destroy is deferred to the end of the frame.
// Coroutines started on a component stop when its object is deactivated or destroyed.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace hs {

class GameObject;
class Transform;
struct Collision2D;
class Routine;
class Coroutine;

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void set_name(std::string n) override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    /// enabled and the object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Lifecycle, overridden by behaviours.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Called in the immediate-mode GUI pass of the draw phase.
    virtual void OnGUI() {}
    /// Physics contact events, delivered after the step with the other object.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnCollisionExit2D(const Collision2D&) {}

    /// Starts a routine on this component; it runs at once up to its first suspension.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    /// Whether this class takes part in the per-frame loop (Transform and data-only components
    /// answer false, so the loop does not visit them).
    virtual bool WantsLifecycle() const { return true; }

    // Engine bookkeeping; game code never touches these.
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and no OnDisable since
    int registryIndex_ = -1;
};

}  // namespace hs

#include "engine/core/game_object.h"

namespace hs {
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject_->GetComponentInChildren<T>(inc);
}
}  // namespace hs
