// Scene: owns its root GameObjects and its per-scene services (the physics world, for one).
// SceneManager registers scenes by name with builder functions and loads them, at once or
// asynchronously with progress; objects marked DontDestroyOnLoad live in a kept scene.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"

namespace hs {

/// Something a scene owns besides objects: created on first use, destroyed with the scene.
class SceneService {
public:
    virtual ~SceneService() = default;
    /// Called once per fixed step after FixedUpdate (the physics world steps here).
    virtual void FixedStep() {}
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
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;

    template <class S> S& Service() {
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
    template <class S> S* FindService() const {
        auto it = services_.find(typeid(S));
        return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    const std::vector<SceneService*>& services() const { return serviceOrder_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Engine;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::map<std::type_index, std::unique_ptr<SceneService>> services_;
    std::vector<SceneService*> serviceOrder_;
};

/// Progress of an asynchronous scene load; polled or awaited by a routine.
class AsyncOperation {
public:
    float progress = 0;  ///< 0..1; 1 once done
    bool isDone = false;
    /// While false, the load holds at 0.9 and the new scene is not activated.
    bool allowSceneActivation = true;
    std::function<void(AsyncOperation&)> completed;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    /// Replaces the active scene (DontDestroyOnLoad objects survive). Outside a frame it happens
    /// now; called from inside a frame (a button's click, an Update) it happens at the end of
    /// that frame's update phases, before drawing, so the code that asked is not destroyed
    /// while it still runs. Throws std::invalid_argument for a name not registered.
    static void LoadScene(const std::string& name);
    /// Starts a load that advances over the following frames; the new scene is active once done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static Scene& GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    /// Every loaded scene, the kept one last.
    static std::vector<Scene*> LoadedScenes();
    static void DontDestroyOnLoad(GameObject* root);
    /// Frames an async load spreads over before the scene is built (default 3).
    static inline int asyncLoadFrames = 3;
    /// Called after a scene has been built and activated.
    static inline std::function<void(Scene&)> sceneLoaded;

    /// Advances pending async loads; called once per frame by the loop.
    static void TickLoads();
    /// Destroys every scene and forgets pending loads (registrations stay).
    static void UnloadAll();
};

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& r : s->roots())
            if (auto* c = r->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : SceneManager::LoadedScenes())
        for (auto& r : s->roots()) {
            auto v = r->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), v.begin(), v.end());
        }
    return out;
}

}  // namespace hs
