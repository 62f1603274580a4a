#include "engine/core/engine.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/debug.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace hs {

namespace {
struct EngineState {
    bool inFrame = false;
    std::vector<Component*> live;       // creation order, nullptr holes
    size_t holes = 0;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    int awakeSuspend = 0;
    std::vector<Ref<Component>> pendingAwake;
    std::map<Phase, std::vector<std::pair<std::string, std::function<void()>>>> hooks;
    float accumulator = 0;
    int64_t fixedSteps = 0;
};
// Never destroyed: objects still alive at exit run OnDestroy code that reaches into the engine,
// and the order of static destructors across files is not ours to choose.
EngineState& E() {
    static EngineState* s = new EngineState;
    return *s;
}

void RunHooks(Phase p) {
    auto it = E().hooks.find(p);
    if (it == E().hooks.end()) return;
    auto copy = it->second;  // a hook may add or remove hooks
    for (auto& [k, fn] : copy) fn();
}

template <class F>
void ForEachLive(F&& f) {
    auto& live = E().live;
    size_t n = live.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live[i];
        if (c && c->isActiveAndEnabled()) f(c);
    }
}

// Components that became live since the last pass get Start; one created inside a Start
// waits for the next pass.
void RunStarts() {
    auto& s = E();
    if (s.pendingStart.empty()) return;
    auto starts = std::move(s.pendingStart);
    s.pendingStart.clear();
    for (auto& r : starts) {
        Component* c = r.get();
        if (!c || c->started_) continue;
        if (c->isActiveAndEnabled()) { c->started_ = true; c->Start(); }
        // else: Activate() queues it again when it becomes live
    }
}

void Compact() {
    auto& s = E();
    if (s.holes < 64 && s.holes * 4 < s.live.size()) return;
    size_t w = 0;
    for (size_t r = 0; r < s.live.size(); ++r) {
        if (!s.live[r]) continue;
        s.live[w] = s.live[r];
        s.live[w]->registryIndex_ = static_cast<int>(w);
        ++w;
    }
    s.live.resize(w);
    s.holes = 0;
}

void DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    Engine::Deactivate(c);
    if (c->awoken_) c->OnDestroy();
    Coroutines::StopAll(c);
    Engine::Unregister(c);
    auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(go->components());
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& u) { return u.get() == c; });
    if (it != comps.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        comps.erase(it);
        owned->releaseToken();
    }
}

void TearDownSubtree(GameObject* go, bool wasActive) {
    // OnDisable for what was live, then OnDestroy, children after their parent.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (wasActive) Engine::Deactivate(c);
    }
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c->awoken_) { c->awoken_ = false; c->OnDestroy(); }
    }
    Component* t = go->transform();
    for (size_t i = 0; i < go->children().size(); ++i) TearDownSubtree(go->children()[i].get(), wasActive);
    for (auto& c : go->components()) {
        Coroutines::StopAll(c.get());
        Engine::Unregister(c.get());
        c->releaseToken();
    }
    t->releaseToken();
    go->releaseToken();
}
}  // namespace

void Engine::Register(Component* c) {
    auto& s = E();
    c->registryIndex_ = static_cast<int>(s.live.size());
    s.live.push_back(c);
}

void Engine::Unregister(Component* c) {
    auto& s = E();
    if (c->registryIndex_ >= 0 && c->registryIndex_ < static_cast<int>(s.live.size()) && s.live[c->registryIndex_] == c) {
        s.live[c->registryIndex_] = nullptr;
        ++s.holes;
    }
    c->registryIndex_ = -1;
}

size_t Engine::ComponentCount() { return E().live.size() - E().holes; }

bool Engine::AwakeSuspended() { return E().awakeSuspend > 0; }
void Engine::QueueAwake(Component* c) { E().pendingAwake.emplace_back(c); }
void Engine::BeginAwakeBatch() { ++E().awakeSuspend; }
void Engine::EndAwakeBatch() {
    auto& s = E();
    if (--s.awakeSuspend > 0) return;
    while (!s.pendingAwake.empty()) {
        auto list = std::move(s.pendingAwake);
        s.pendingAwake.clear();
        for (auto& r : list) {
            Component* c = r.get();
            if (c && c->gameObject()->activeInHierarchy() && !c->destroyRequested()) Activate(c);
        }
    }
}

void Engine::Activate(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!c->gameObject() || !c->gameObject()->activeInHierarchy()) return;  // Awake deactivated it
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    if (!c->started_ && c->WantsLifecycle()) E().pendingStart.emplace_back(c);
}

void Engine::Deactivate(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    Coroutines::StopAll(c);
}

void Engine::QueueDestroy(GameObject* go) {
    if (!go || go->destroyRequested()) return;
    go->markDestroyRequested();
    E().destroyObjects.emplace_back(go);
}

void Engine::QueueDestroy(Component* c) {
    if (!c || c->destroyRequested()) return;
    c->markDestroyRequested();
    E().destroyComponents.emplace_back(c);
}

void Engine::FlushDestroyQueue() {
    auto& s = E();
    while (!s.destroyComponents.empty() || !s.destroyObjects.empty()) {
        auto comps = std::move(s.destroyComponents);
        s.destroyComponents.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        auto objs = std::move(s.destroyObjects);
        s.destroyObjects.clear();
        for (auto& r : objs)
            if (GameObject* g = r.get()) DestroyImmediate(g);
    }
    Compact();
}

void Engine::AddHook(Phase phase, const std::string& key, std::function<void()> fn) {
    auto& v = E().hooks[phase];
    for (auto& [k, f] : v)
        if (k == key) { f = std::move(fn); return; }
    v.emplace_back(key, std::move(fn));
}

void Engine::RemoveHook(Phase phase, const std::string& key) {
    auto& v = E().hooks[phase];
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.first == key; }), v.end());
}

void Engine::RunGuiPass() {
    ForEachLive([](Component* c) { c->OnGUI(); });
}

bool Engine::InFrame() { return E().inFrame; }

void Engine::Frame(float realDt) {
    auto& s = E();
    struct FrameGuard {
        bool& flag;
        explicit FrameGuard(bool& f) : flag(f) { flag = true; }
        ~FrameGuard() { flag = false; }
    } guardFrame(s.inFrame);
    if (realDt < 0) realDt = 0;
    Time::realtimeSinceStartup += realDt;
    float capped = std::min(realDt, Time::maximumDeltaTime);
    Time::unscaledDeltaTime = capped;
    Time::unscaledTime += capped;
    float dt = capped * Time::timeScale;
    Time::deltaTime = dt;
    Time::time += dt;
    ++Time::frameCount;

    RunHooks(Phase::Input);
    RunStarts();

    // 2. fixed steps
    s.accumulator += dt;
    const float frameDelta = Time::deltaTime;
    int guard = 0;
    while (s.accumulator >= Time::fixedDeltaTime - 1e-6f && Time::fixedDeltaTime > 0 && guard++ < 64) {
        s.accumulator -= Time::fixedDeltaTime;
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        ++s.fixedSteps;
        ForEachLive([](Component* c) { c->FixedUpdate(); });
        for (Scene* sc : SceneManager::LoadedScenes()) {
            auto services = sc->services();
            for (SceneService* sv : services) sv->FixedStep();
        }
        RunHooks(Phase::FixedStep);
        Coroutines::RunFixedPass();
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
    if (s.accumulator < 0) s.accumulator = 0;

    // 3. Start, then Update
    RunStarts();
    ForEachLive([](Component* c) { if (c->started_) c->Update(); });

    // 4. coroutines, tweens
    Coroutines::RunFramePass();
    RunHooks(Phase::AfterUpdate);

    // 5. LateUpdate
    ForEachLive([](Component* c) { if (c->started_) c->LateUpdate(); });
    RunHooks(Phase::LateUpdate);

    // 6. destruction, loads
    FlushDestroyQueue();
    SceneManager::TickLoads();
    FlushDestroyQueue();

    // 7. draw
    RunHooks(Phase::Draw);
}

void Engine::RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void Engine::Reset() {
    auto& s = E();
    SceneManager::UnloadAll();
    Coroutines::Clear();
    s.live.clear();
    s.holes = 0;
    s.pendingStart.clear();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    s.pendingAwake.clear();
    s.awakeSuspend = 0;
    s.accumulator = 0;
    s.fixedSteps = 0;
    Time::Reset();
    RunHooks(Phase::Reset);
}

// ---- destruction entry points ----

void Destroy(GameObject* go) { Engine::QueueDestroy(go); }
void Destroy(Component* c) {
    if (c && dynamic_cast<Transform*>(c)) {
        Debug::LogError("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject", c);
        return;
    }
    Engine::QueueDestroy(c);
}

void DestroyImmediate(Component* c) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("DestroyImmediate: a Transform cannot be destroyed on its own", c);
        return;
    }
    DestroyComponentNow(c);
}

void DestroyImmediate(GameObject* go) {
    if (!go || !go->aliveToken()) return;
    bool wasActive = go->activeInHierarchy();
    TearDownSubtree(go, wasActive);
    // Release ownership from the parent or the scene.
    std::vector<std::unique_ptr<GameObject>>* list;
    if (go->parent()) list = const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->parent()->children());
    else list = const_cast<std::vector<std::unique_ptr<GameObject>>*>(&go->scene()->roots());
    auto it = std::find_if(list->begin(), list->end(), [&](auto& u) { return u.get() == go; });
    if (it != list->end()) {
        std::unique_ptr<GameObject> owned = std::move(*it);
        list->erase(it);
    }
}

AwakeBatch::AwakeBatch() { Engine::BeginAwakeBatch(); }
AwakeBatch::~AwakeBatch() { Engine::EndAwakeBatch(); }

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    if (!prefab.build) throw std::logic_error("Instantiate: template '" + prefab.name + "' has no builder");
    GameObject* root;
    {
        AwakeBatch batch;
        root = prefab.build(parent);
        if (!root) throw std::logic_error("Instantiate: template '" + prefab.name + "' built nothing");
        if (root->name() == "GameObject" || root->name().empty()) root->set_name(prefab.name);
    }
    return root;
}

}  // namespace hs
