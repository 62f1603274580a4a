// Singleton<T> and SceneSystem<T>: the two bases through which components find the one instance
// of their type. A Singleton is found or made on demand and lets no second copy live; a
// SceneSystem registers the first instance of its scene and lives and dies with that scene.
// Derived classes that override OnCreate call the base's OnCreate first. Main thread only.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"

namespace hs::shell {

namespace shell_detail {
/// The readable class name of `type` ("Global", not its mangled form).
std::string ClassName(const std::type_info& type);
}  // namespace shell_detail

template <class T>
class Singleton : public hs::Component {
public:
    /// The one T: the registered one, else any active T in the loaded scenes, else a new object
    /// named after T carrying an empty T.
    static T* Instance() {
        if (!_instance) {
            if (T* found = hs::FindFirst<T>()) _instance = hs::Ref(found);
        }
        if (!_instance) {
            hs::SceneObject* go = hs::SceneObject::Create(shell_detail::ClassName(typeid(T)));
            T* made = go->Add<T>();
            // Creation may be deferred (a scene being built); register it now all the same.
            _instance = hs::Ref(made);
        }
        return _instance.get();
    }
    /// The registered instance without finding or creating one (null when none).
    static T* Existing() { return _instance.get(); }

    void OnCreate() override { 注册单例(); }
    void OnDestroy() override {
        if (_instance.get() == static_cast<T*>(this)) _instance.reset();
    }

protected:
    /// The creation step: registers this component, or, when another T is already registered,
    /// destroys this component's whole object with a warning. True when this one is the instance.
    bool 注册单例() {
        T* self = static_cast<T*>(this);
        if (_instance && _instance.get() != self) {
            hs::Log::Warning("发现重复的单例 " + shell_detail::ClassName(typeid(T)) + "，已自动销毁", this);
            hs::Destroy(sceneObject());
            return false;
        }
        _instance = hs::Ref(self);
        return true;
    }

private:
    static inline hs::Ref<T> _instance;
};

template <class T>
class SceneSystem : public hs::Component {
public:
    /// The registered instance; a destroyed one tests as absent, so the next scene's registers.
    static inline hs::Ref<T> Instance;

    void OnCreate() override {
        T* self = static_cast<T*>(this);
        if (!Instance) {
            Instance = hs::Ref(self);
        } else if (Instance.get() != self) {
            hs::Log::Warning("发现重复的 " + shell_detail::ClassName(typeid(T)) + " 实例，销毁重复项。", this);
            hs::Destroy(sceneObject());
        }
    }
};

}  // namespace hs::shell
