#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/time.h"

namespace hs {

namespace detail {
// The engine core's hands on the bookkeeping of objects and components (private to them).
struct EngineAccess {
    static bool& Started(Component* c) { return c->started_; }
    static bool& Created(Component* c) { return c->created_; }
    static int& RegistryIndex(Component* c) { return c->registryIndex_; }
    static uint8_t CallsNow(const Component* c) {
        return c->framePaused_ ? static_cast<uint8_t>(c->calls_ & ~detail::kCallsFrame) : c->calls_;
    }
    static void ReleaseToken(Object* o) { o->releaseToken(); }
};
}  // namespace detail
using Access = detail::EngineAccess;

namespace {
struct EngineState {
    bool inFrame = false;
    std::vector<Component*> live;  // creation order, nullptr holes
    // Beside each entry of `live`, the calls its class overrides (0 for a hole): a pass reads
    // this dense list and touches only the components it calls, not every one in memory.
    std::vector<uint8_t> liveCalls;
    size_t holes = 0;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<SceneObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    int createBatchDepth = 0;
    std::vector<Ref<Component>> createQueue;
    // Shared, so that a phase's pass holds the hooks it started with at the cost of a list of
    // pointers (a hook may add, replace or remove hooks while it runs).
    struct Hook {
        std::string key;
        std::function<void()> fn;
    };
    std::map<Phase, std::vector<std::shared_ptr<const Hook>>> hooks;
    float accumulator = 0;
    int64_t fixedSteps = 0;
    // Whole-step frames (Time::wholeSteps): game and real time not yet run.
    bool whole = false;
    double owed = 0;
    float realOwed = 0;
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
    if (it->second.empty()) return;
    const auto pass = it->second;  // a hook may add or remove hooks
    for (const auto& h : pass) Guarded(nullptr, h->key.c_str(), h->fn);
}

template <class F>
void ForEachLive(F&& f, uint8_t call = 0xFF) {
    auto& s = E();
    size_t n = s.live.size();
    for (size_t i = 0; i < n; ++i) {
        if ((s.liveCalls[i] & call) == 0) continue;
        Component* c = s.live[i];
        if (c && c->isLive()) f(c);
    }
}

// Components that became live since the last pass get OnStart; one created inside an OnStart
// waits for the next pass.
void RunStarts() {
    auto& s = E();
    if (s.pendingStart.empty()) return;
    auto starts = std::move(s.pendingStart);
    s.pendingStart.clear();
    for (auto& r : starts) {
        Component* c = r.get();
        if (!c || Access::Started(c)) continue;
        if (c->isLive()) {
            Access::Started(c) = true;
            Guarded(c, "OnStart", [c] { c->OnStart(); });
        }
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
        s.liveCalls[w] = s.liveCalls[r];
        Access::RegistryIndex(s.live[w]) = static_cast<int>(w);
        ++w;
    }
    s.live.resize(w);
    s.liveCalls.resize(w);
    s.holes = 0;
}

void DestroyComponentNow(Component* c) {
    SceneObject* go = c->sceneObject();
    Engine::Deactivate(c);
    if (Access::Created(c)) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    Routines::StopAll(c);
    Engine::Unregister(c);
    auto& comps = const_cast<std::vector<std::unique_ptr<Component>>&>(go->components());
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& u) { return u.get() == c; });
    if (it != comps.end()) {
        std::unique_ptr<Component> owned = std::move(*it);
        comps.erase(it);
        SceneObject::TouchStructure();
        Access::ReleaseToken(owned.get());
    }
}

void TearDownSubtree(SceneObject* go, bool wasActive) {
    // OnDeactivate for what was live, then OnDestroy, children after their parent.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (wasActive) Engine::Deactivate(c);
    }
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (Access::Created(c)) {
            Access::Created(c) = false;
            Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    Component* t = go->transform();
    for (size_t i = 0; i < go->children().size(); ++i) TearDownSubtree(go->children()[i].get(), wasActive);
    for (auto& c : go->components()) {
        Routines::StopAll(c.get());
        Engine::Unregister(c.get());
        Access::ReleaseToken(c.get());
    }
    Access::ReleaseToken(t);
    Access::ReleaseToken(go);
}
}  // namespace

void Engine::Register(Component* c) {
    auto& s = E();
    c->registryIndex_ = static_cast<int>(s.live.size());
    s.live.push_back(c);
    s.liveCalls.push_back(Access::CallsNow(c));
}

void Engine::RefreshCalls(Component* c) {
    auto& s = E();
    const int i = c->registryIndex_;
    if (i >= 0 && i < static_cast<int>(s.live.size()) && s.live[i] == c) s.liveCalls[i] = Access::CallsNow(c);
}

void Engine::Unregister(Component* c) {
    auto& s = E();
    if (c->registryIndex_ >= 0 && c->registryIndex_ < static_cast<int>(s.live.size()) &&
        s.live[c->registryIndex_] == c) {
        s.live[c->registryIndex_] = nullptr;
        s.liveCalls[c->registryIndex_] = 0;
        ++s.holes;
    }
    c->registryIndex_ = -1;
}

size_t Engine::ComponentCount() { return E().live.size() - E().holes; }

bool Engine::CreateSuspended() { return E().createBatchDepth > 0; }
void Engine::QueueCreate(Component* c) { E().createQueue.emplace_back(c); }
void Engine::BeginCreateBatch() { ++E().createBatchDepth; }
void Engine::EndCreateBatch() {
    auto& s = E();
    if (--s.createBatchDepth > 0) return;
    while (!s.createQueue.empty()) {
        auto list = std::move(s.createQueue);
        s.createQueue.clear();
        for (auto& r : list) {
            Component* c = r.get();
            if (c && c->sceneObject()->activeInTree() && !c->destroyRequested()) Activate(c);
        }
    }
}

void Engine::Activate(Component* c) {
    if (!c->created_) {
        c->created_ = true;
        Guarded(c, "OnCreate", [c] { c->OnCreate(); });
        if (!c->sceneObject() || !c->sceneObject()->activeInTree()) return;  // OnCreate deactivated it
    }
    if (c->enabled_ && !c->activated_) {
        c->activated_ = true;
        Guarded(c, "OnActivate", [c] { c->OnActivate(); });
    }
    if (!c->started_ && c->WantsLifecycle()) E().pendingStart.emplace_back(c);
}

void Engine::Deactivate(Component* c) {
    if (c->activated_) {
        c->activated_ = false;
        Guarded(c, "OnDeactivate", [c] { c->OnDeactivate(); });
    }
    Routines::StopAll(c);
}

void Engine::QueueDestroy(SceneObject* go) {
    if (!go || go->destroyRequested()) return;
    go->markDestroyRequested();
    SceneObject::TouchStructure();
    E().destroyObjects.emplace_back(go);
}

void Engine::QueueDestroy(Component* c) {
    if (!c || c->destroyRequested()) return;
    c->markDestroyRequested();
    SceneObject::TouchStructure();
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
            if (SceneObject* g = r.get()) DestroyNow(g);
    }
    Compact();
}

void Engine::AddHook(Phase phase, const std::string& key, std::function<void()> fn) {
    auto& v = E().hooks[phase];
    auto hook = std::make_shared<const EngineState::Hook>(EngineState::Hook{key, std::move(fn)});
    for (auto& h : v)
        if (h->key == key) {
            h = std::move(hook);
            return;
        }
    v.push_back(std::move(hook));
}

void Engine::RemoveHook(Phase phase, const std::string& key) {
    auto& v = E().hooks[phase];
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& h) { return h->key == key; }), v.end());
}

void Engine::RunOverlayTextPass() {
    ForEachLive([](Component* c) { Guarded(c, "OnOverlayText", [c] { c->OnOverlayText(); }); },
                detail::kCallsOverlayText);
}

bool Engine::InFrame() { return E().inFrame; }

namespace {
// One frame of the loop: `realDt` of real time, `gameDt` of game time, and the draw phase at its
// end when `draw`.
void RunOneFrame(float realDt, float gameDt, bool draw) {
    auto& s = E();
    Time::realDelta = realDt;
    Time::realNow += realDt;
    Time::delta = gameDt;
    Time::now += gameDt;
    ++Time::frame;

    RunHooks(Phase::Input);
    RunStarts();

    // 2. fixed steps
    s.accumulator += gameDt;
    const float frameDelta = Time::delta;
    int guard = 0;
    while (s.accumulator >= Time::step - 1e-6f && Time::step > 0 && guard++ < 64) {
        s.accumulator -= Time::step;
        Time::inStep = true;
        Time::delta = Time::step;
        Time::stepNow += Time::step;
        ++s.fixedSteps;
        ForEachLive([](Component* c) { Guarded(c, "OnStep", [c] { c->OnStep(); }); }, detail::kCallsStep);
        for (Scene* sc : Scenes::Loaded()) {
            auto services = sc->services();
            for (SceneService* sv : services) sv->Step();
        }
        RunHooks(Phase::Step);
        Routines::RunFixedPass();
        Time::inStep = false;
        Time::delta = frameDelta;
    }
    if (s.accumulator < 0) s.accumulator = 0;

    // 3. OnStart, then OnFrame
    RunStarts();
    ForEachLive(
        [](Component* c) {
            if (Access::Started(c)) Guarded(c, "OnFrame", [c] { c->OnFrame(); });
        },
        detail::kCallsFrame);

    // 4. routines, tweens
    Routines::RunFramePass();
    RunHooks(Phase::AfterFrame);

    // 5. OnLateFrame
    ForEachLive(
        [](Component* c) {
            if (Access::Started(c)) Guarded(c, "OnLateFrame", [c] { c->OnLateFrame(); });
        },
        detail::kCallsLateFrame);
    RunHooks(Phase::LateFrame);

    // 6. destruction, loads
    Engine::FlushDestroyQueue();
    Scenes::TickLoads();
    Engine::FlushDestroyQueue();

    // 7. draw
    if (draw) RunHooks(Phase::Draw);
}
}  // namespace

void Engine::Frame(float realDt) {
    auto& s = E();
    struct FrameGuard {
        bool& flag;
        explicit FrameGuard(bool& f) : flag(f) { flag = true; }
        ~FrameGuard() { flag = false; }
    } guardFrame(s.inFrame);
    // A backend's clock may hand over NaN or infinity (a counter that wrapped, a zero
    // frequency): such a frame takes no time rather than poisoning every clock.
    if (!std::isfinite(realDt) || realDt < 0) realDt = 0;
    Time::wallClock += realDt;
    const float capped = std::min(realDt, Time::maxDelta);

    // Whole steps: the game sees only frames of exactly one fixed step, so what it does depends
    // on the steps alone and never on the display's rate. Time stopped (a pause) runs ordinary
    // frames, which advance no game time.
    if (Time::wholeSteps && Time::step > 0 && Time::scale > 0) {
        if (!s.whole) {
            s.whole = true;
            s.owed = s.accumulator;
            s.accumulator = 0;
        }
        s.owed += static_cast<double>(capped) * Time::scale;
        s.realOwed += capped;
        int due = 0;
        while (s.owed >= Time::step - 1e-6 && due < 64) {
            s.owed -= Time::step;
            ++due;
        }
        Time::wholeStepFrame = true;
        Time::stepBlend = static_cast<float>(std::clamp(s.owed / Time::step, 0.0, 1.0));
        if (due == 0) {
            // Not a frame for the game: what came in waits for the next one; the backend shows
            // the last two game frames' pictures blended (no game phase, no draw phase).
            RunHooks(Phase::FrameHeld);
            return;
        }
        const float real = s.realOwed;
        s.realOwed = 0;
        // Each frame ends with the draw phase, whose layout pass the next frame builds on, and
        // its picture is kept (WholeFrameDrawn): the display blends the last two.
        for (int i = 0; i < due; ++i) {
            if (i > 0) RunHooks(Phase::SubFrame);
            RunOneFrame(i == 0 ? real : 0.0f, Time::step, true);
            RunHooks(Phase::WholeFrameDrawn);
        }
        return;
    }
    Time::wholeStepFrame = false;
    Time::stepBlend = 0;
    if (s.whole) {
        s.whole = false;
        s.accumulator = static_cast<float>(s.owed);
        s.owed = 0;
        s.realOwed = 0;
    }
    RunOneFrame(capped, capped * Time::scale, true);
}

void Engine::Redraw() {
    if (E().inFrame) throw std::logic_error("Engine::Redraw: called inside a frame; the frame draws itself at its end");
    RunHooks(Phase::Draw);
}

void Engine::RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void Engine::Reset() {
    auto& s = E();
    Scenes::UnloadAll();
    Routines::Clear();
    s.live.clear();
    s.liveCalls.clear();
    s.holes = 0;
    s.pendingStart.clear();
    s.destroyObjects.clear();
    s.destroyComponents.clear();
    s.createQueue.clear();
    s.createBatchDepth = 0;
    s.accumulator = 0;
    s.fixedSteps = 0;
    s.whole = false;
    s.owed = 0;
    s.realOwed = 0;
    Time::Reset();
    RunHooks(Phase::Reset);
    ClearEscapedExceptions();
}

// ---- destruction entry points ----

void Destroy(SceneObject* go) { Engine::QueueDestroy(go); }
void Destroy(Component* c) {
    if (c && dynamic_cast<Transform*>(c)) {
        Log::Error("Destroy: a Transform lives and dies with its object; destroy the object instead", c);
        return;
    }
    Engine::QueueDestroy(c);
}

void DestroyNow(Component* c) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("DestroyNow: a Transform lives and dies with its object; destroy the object instead", c);
        return;
    }
    DestroyComponentNow(c);
}

void DestroyNow(SceneObject* go) {
    if (!go || !go->aliveToken()) return;
    bool wasActive = go->activeInTree();
    TearDownSubtree(go, wasActive);
    // Release ownership from the parent or the scene.
    std::vector<std::unique_ptr<SceneObject>>* list;
    if (go->parent()) list = const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&go->parent()->children());
    else list = const_cast<std::vector<std::unique_ptr<SceneObject>>*>(&go->scene()->roots());
    auto it = std::find_if(list->begin(), list->end(), [&](auto& u) { return u.get() == go; });
    if (it != list->end()) {
        std::unique_ptr<SceneObject> owned = std::move(*it);
        list->erase(it);
    }
}

CreateBatch::CreateBatch() { Engine::BeginCreateBatch(); }
CreateBatch::~CreateBatch() { Engine::EndCreateBatch(); }

SceneObject* Spawn(const Template& tmpl, Transform* parent) {
    if (!tmpl.build) throw std::logic_error("Spawn: template '" + tmpl.name + "' has no builder");
    SceneObject* root;
    {
        CreateBatch batch;
        root = tmpl.build(parent);
        if (!root) throw std::logic_error("Spawn: template '" + tmpl.name + "' built nothing");
        if (root->name() == "SceneObject" || root->name().empty()) root->set_name(tmpl.name);
    }
    return root;
}

// ---- escaped exceptions ----

namespace {
struct EscapeLog {
    std::set<std::pair<int64_t, std::string>> seen;
    int64_t count = 0;
};
EscapeLog& Escapes() {
    static EscapeLog* e = new EscapeLog;
    return *e;
}
}  // namespace

void ReportEscapedException(const Object* who, const char* call, std::exception_ptr error) noexcept {
    try {
        auto& log = Escapes();
        ++log.count;
        if (!log.seen.emplace(who ? who->id() : 0, call ? call : "").second) return;
        std::string what = "an exception that is not a std::exception";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {}
        std::string where = std::string(call ? call : "a call") + (who ? " of '" + who->name() + "'" : "");
        Log::Error(where + " threw: " + what + " (the frame goes on; further throws of this call are not logged)", who);
    } catch (...) {
        // Reporting must never throw out of a guard.
    }
}

int64_t EscapedExceptionCount() noexcept { return Escapes().count; }
void ClearEscapedExceptions() noexcept {
    Escapes().seen.clear();
    Escapes().count = 0;
}

}  // namespace hs
