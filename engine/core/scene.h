// Scene: owns its root scene objects and its per-scene services (the physics world, for one).
// Scenes registers scenes by name with builder functions and loads them, at once or
// asynchronously with progress; objects marked KeepAcrossLoads live in a kept scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/scene_object.h"

namespace hs {

/// Something a scene owns besides objects: created on first use, destroyed with the scene.
class SceneService {
public:
    virtual ~SceneService() = default;
    /// Called once per fixed step after OnStep (the physics world steps here).
    virtual void Step() {}
};

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    /// Engine use: set once the builder has run.
    void markLoaded() { loaded_ = true; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    std::vector<SceneObject*> RootObjects() const;

    template <class S>
    S& Service() {
        auto it = services_.find(typeid(S));
        if (it == services_.end()) {
            auto s = std::make_unique<S>(*this);
            S* raw = s.get();
            services_.emplace(typeid(S), std::move(s));
            serviceOrder_.push_back(raw);
            return *raw;
        }
        return static_cast<S&>(*it->second);
    }
    template <class S>
    S* FindService() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    const std::vector<SceneService*>& services() const { return serviceOrder_; }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Scenes;
    friend class Engine;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceOrder_;
};

/// Progress of an asynchronous scene load; polled or awaited by a routine.
class SceneLoad {
public:
    float progress = 0;  ///< 0..1; 1 once done
    bool isDone = false;
    /// While false, the load holds at 0.9 and the new scene is not activated.
    bool activateWhenReady = true;
    std::function<void(SceneLoad&)> completed;
};

class Scenes {
public:
    using Builder = std::function<void(Scene&)>;
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    /// The registered scene names, sorted.
    static std::vector<std::string> Names();
    /// Replaces the active scene (KeepAcrossLoads objects survive). Outside a frame it happens
    /// now; called from inside a frame (a button's click, an OnFrame) it happens at the end of
    /// that frame's update phases, before drawing, so the code that asked is not destroyed
    /// while it still runs. Throws std::invalid_argument for a name not registered.
    static void Load(const std::string& name);
    /// Starts a load that advances over the following frames; the new scene is active once done.
    static std::shared_ptr<SceneLoad> LoadAsync(const std::string& name);
    static Scene& Active();
    static Scene* Named(const std::string& name);
    /// Every loaded scene, the kept one last.
    static std::vector<Scene*> Loaded();
    static void KeepAcrossLoads(SceneObject* root);
    /// Frames an async load spreads over before the scene is built (default 3).
    static inline int asyncLoadFrames = 3;
    /// Called after a scene has been built and activated.
    static inline std::function<void(Scene&)> onLoaded;

    /// Advances pending async loads; called once per frame by the loop.
    static void TickLoads();
    /// Destroys every scene and forgets pending loads (registrations stay).
    static void UnloadAll();
};

template <class T>
T* FindFirst(bool includeInactive = false) {
    for (Scene* s : Scenes::Loaded())
        for (auto& r : s->roots())
            if (auto* c = r->FindInChildren<T>(includeInactive)) return c;
    return nullptr;
}
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : Scenes::Loaded())
        for (auto& r : s->roots()) {
            auto v = r->FindAllInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
    return out;
}

}  // namespace hs
