// Component: a behaviour attached to a SceneObject.
//
// The lifecycle contract (tested by tests/engine/core/lifecycle_test.cpp):
//   OnCreate      once, when the component exists on an object active in the tree (at Add, or
//                 at the object's first activation). Spawning a template and building a scene
//                 defer it until the whole tree is built, so designer values are set first.
//   OnActivate    after OnCreate and on every later activation while `enabled`.
//   OnStart       once, before the component's first OnFrame, in the frame after it became live.
//   OnStep        every physics step; OnFrame every frame; OnLateFrame after every OnFrame.
//   OnDeactivate  when the object leaves the active tree, or `enabled` turns false.
//   OnDestroy     when destroyed, if OnCreate ran. Destroy is deferred to the end of the frame.
// Routines started on a component stop when its object is deactivated or destroyed.
// An exception thrown out of any of these calls is caught by the frame loop and logged once
// with the object and the call (see the error policy in engine/core/core.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace hs {

class SceneObject;
class Transform;
struct Contact;
class Routine;
namespace detail {
struct EngineAccess;
}
class RoutineHandle;

class Component : public Object {
public:
    Component();
    ~Component() override;

    SceneObject* sceneObject() const { return sceneObject_; }
    Transform* transform() const;
    const std::string& name() const override;
    void set_name(std::string n) override;

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    /// enabled and the object active in the hierarchy.
    bool isLive() const;

    template <class T>
    T* Get() const;
    template <class T>
    T* FindInParents() const;
    template <class T>
    T* FindInChildren(bool includeInactive = false) const;

    // Lifecycle, overridden by behaviours.
    virtual void OnCreate() {}
    virtual void OnActivate() {}
    virtual void OnStart() {}
    virtual void OnStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDeactivate() {}
    virtual void OnDestroy() {}
    /// Called in the overlay text pass of the draw phase.
    virtual void OnOverlayText() {}
    /// Physics contact events, delivered after the step with the other object.
    virtual void OnContactBegin(const Contact&) {}
    virtual void OnContactEnd(const Contact&) {}

    /// Starts a routine on this component; it runs at once up to its first suspension.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& c);
    void StopRoutines();

    /// Whether this class takes part in the per-frame loop (Transform and data-only components
    /// answer false, so the loop does not visit them).
    virtual bool WantsLifecycle() const { return true; }

protected:
    /// For a class that overrides OnFrame but has nothing to do in it for a while (a fade that
    /// is not running): while paused the frame pass passes over it without reading it. Any
    /// phase; a call resumed within the frame pass is made if the pass has not reached it yet.
    void PauseFrameCalls(bool paused);

private:
    // Engine bookkeeping, written only by the engine core.
    friend class Engine;
    friend class SceneObject;
    friend struct detail::EngineAccess;
    SceneObject* sceneObject_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activated_ = false;  // OnActivate delivered and no OnDeactivate since
    int registryIndex_ = -1;
    mutable uint32_t typeSlot_ = 0;  // dense id of the concrete class, 0 until first asked
    uint8_t calls_ = 0xFF;           // which per-step/per-frame calls the class overrides
    bool framePaused_ = false;       // PauseFrameCalls

    template <class T>
    friend T* ComponentCast(Component* c);
};

namespace detail {
/// The per-step and per-frame calls a class overrides, known where it is added (Add<T>), so the
/// frame loop does not call the empty ones of every picture, text and collider.
enum : uint8_t { kCallsStep = 1, kCallsFrame = 2, kCallsLateFrame = 4, kCallsOverlayText = 8 };
template <class T>
constexpr uint8_t CallsOf() {
    using Plain = void (Component::*)();
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnStep), Plain>) m |= kCallsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), Plain>) m |= kCallsFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), Plain>) m |= kCallsLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnOverlayText), Plain>) m |= kCallsOverlayText;
    return m;
}

/// Dense id (from 1) of a concrete component class.
uint32_t TypeSlotOf(const std::type_info& type);
inline constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MIN;
inline constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN + 1;
/// Per target class: the pointer adjustment from Component to T for each concrete class slot
/// (kCastNone when the class is not a T), learnt from one checked cast per class.
template <class T>
std::vector<std::ptrdiff_t>& CastTable() {
    static std::vector<std::ptrdiff_t> table;
    return table;
}
}  // namespace detail

/// The checked cast of a component to T, answered from a table after the first cast of each
/// concrete class: the frame's many lookups by type cost an index, not a walk of the class
/// hierarchy. The adjustment of a class to any of its bases is the same for every object of
/// that class, so one learnt value serves them all. Main thread only.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        if (c->typeSlot_ == 0) c->typeSlot_ = detail::TypeSlotOf(typeid(*c));
        auto& table = detail::CastTable<T>();
        const uint32_t slot = c->typeSlot_;
        if (slot < table.size() && table[slot] != detail::kCastUnknown) {
            if (table[slot] == detail::kCastNone) return nullptr;
            return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + table[slot]);
        }
        T* p = dynamic_cast<T*>(c);
        if (table.size() <= slot) table.resize(slot + 1, detail::kCastUnknown);
        table[slot] = p ? reinterpret_cast<char*>(p) - reinterpret_cast<char*>(c) : detail::kCastNone;
        return p;
    }
}

}  // namespace hs

#include "engine/core/scene_object.h"

namespace hs {
template <class T>
T* Component::Get() const {
    return sceneObject_->Get<T>();
}
template <class T>
T* Component::FindInParents() const {
    return sceneObject_->FindInParents<T>();
}
template <class T>
T* Component::FindInChildren(bool inc) const {
    return sceneObject_->FindInChildren<T>(inc);
}
}  // namespace hs
