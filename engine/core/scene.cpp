/*
 * Keeps the registered scene builders and the loaded scenes, at most one active and one kept. Load
 * builds at once outside a frame; inside one it leaves the name for TickLoads, which also advances
 * a queue of asynchronous loads. Both ways end in BuildAndActivate, which drops the old active
 * scene before it runs the builder on the new one. The kept scene is not touched by this, so
 * objects moved into it survive.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"

namespace hs {

// Roots go last to first. DestroyNow has to take the object out of roots_, or this loop would not
// end.
Scene::~Scene() {
    // Objects go before the services they may use (the physics world).
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    services_.clear();
}

// The list is a snapshot of non-owning pointers: later changes to roots_ do not show in it, and a
// destroyed object leaves its pointer dangling.
std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

namespace {
// The operation is shared with the caller, who can watch progress or hold back activation while
// the load is queued.
struct PendingLoad {
    std::string name;
    std::shared_ptr<SceneLoad> op;
    int framesLeft;
    int totalFrames;
};
struct SceneState {
    std::map<std::string, Scenes::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> kept;  // "KeepAcrossLoads"
    std::vector<PendingLoad> pending;
    std::string deferred;  // a Load asked for during a frame; the last ask wins
};
// Never destroyed, as the engine's other state: scenes left loaded at exit are not torn down by
// static destructors that run in an order nobody chose.
SceneState& S() {
    static SceneState* s = new SceneState;
    return *s;
}

// The map keeps names sorted, so scenes Menu and Game are listed as "Game, Menu".
std::string UnknownScene(const std::string& name) {
    std::string known;
    for (auto& [n, b] : S().builders) known += (known.empty() ? "" : ", ") + n;
    return "Scenes: no scene is registered as '" + name + "' (known: " + (known.empty() ? "none" : known) +
        "); register it with Scenes::Register before loading it";
}

void BuildAndActivate(const std::string& name) {
    auto& s = S();
    // Looked up before anything is torn down, so an unknown name throws and leaves the current
    // scene as it was.
    auto it = s.builders.find(name);
    if (it == s.builders.end()) throw std::invalid_argument(UnknownScene(name));
    // The old scene's objects are destroyed (OnDeactivate/OnDestroy) before the new one wakes.
    s.active.reset();
    Engine::FlushDestroyQueue();
    // The new scene becomes active before its builder runs, so objects the builder creates without
    // a parent land in it through Scenes::Active().
    s.active = std::make_unique<Scene>(name);
    {
        CreateBatch batch;
        it->second(*s.active);
    }
    s.active->markLoaded();
    // For an asynchronous load this runs before isDone is set and before its completed callback.
    if (Scenes::onLoaded) Scenes::onLoaded(*s.active);
}
}  // namespace

// Registering a name again replaces its builder.
void Scenes::Register(const std::string& name, Builder builder) { S().builders[name] = std::move(builder); }
bool Scenes::Has(const std::string& name) { return S().builders.count(name) > 0; }

std::vector<std::string> Scenes::Names() {
    std::vector<std::string> out;
    for (auto& [n, b] : S().builders) out.push_back(n);
    return out;
}

void Scenes::Load(const std::string& name) {
    if (!Engine::InFrame()) {
        BuildAndActivate(name);
        return;
    }
    // Checked here so that the caller gets the exception, not the later TickLoads.
    if (!Has(name)) throw std::invalid_argument(UnknownScene(name));
    S().deferred = name;
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(const std::string& name) {
    if (!Has(name)) throw std::invalid_argument(UnknownScene(name));
    auto op = std::make_shared<SceneLoad>();
    // At least one frame, which also keeps TickLoads from dividing by zero.
    int frames = std::max(1, asyncLoadFrames);
    S().pending.push_back({name, op, frames, frames});
    return op;
}

// A deferred load is built first, then only the front of the queue advances; later loads wait
// their turn. With 3 frames, progress reads 0.3, 0.6 and 0.9 over three calls, and the fourth
// builds the scene.
void Scenes::TickLoads() {
    auto& s = S();
    if (!s.deferred.empty()) {
        // Emptied before building, so a Load deferred by the builder or onLoaded is kept for the
        // next call.
        std::string name = std::move(s.deferred);
        s.deferred.clear();
        BuildAndActivate(name);
    }
    if (s.pending.empty()) return;
    PendingLoad& p = s.pending.front();
    if (p.framesLeft > 0) {
        --p.framesLeft;
        p.op->progress = 0.9f * static_cast<float>(p.totalFrames - p.framesLeft) / static_cast<float>(p.totalFrames);
        return;
    }
    // A load held here also holds up the ones queued behind it.
    if (!p.op->activateWhenReady) {
        p.op->progress = 0.9f;
        return;
    }
    // Taken off the queue before building: the builder and callbacks may call LoadAsync, which can
    // reallocate the vector and would leave p dangling.
    PendingLoad done = std::move(p);
    s.pending.erase(s.pending.begin());
    BuildAndActivate(done.name);
    done.op->progress = 1;
    done.op->isDone = true;
    if (done.op->completed) done.op->completed(*done.op);
}

// Creates an empty scene when none is loaded, so callers always get a valid reference.
Scene& Scenes::Active() {
    auto& s = S();
    if (!s.active) {
        s.active = std::make_unique<Scene>("Untitled");
        s.active->markLoaded();
    }
    return *s.active;
}

Scene* Scenes::Named(const std::string& name) {
    auto& s = S();
    if (s.active && s.active->name() == name) return s.active.get();
    if (s.kept && s.kept->name() == name) return s.kept.get();
    return nullptr;
}

std::vector<Scene*> Scenes::Loaded() {
    auto& s = S();
    std::vector<Scene*> out;
    if (s.active) out.push_back(s.active.get());
    if (s.kept) out.push_back(s.kept.get());
    return out;
}

// Ownership of the root moves from its scene's list to the kept scene's, and the object itself
// stays at the same address. Null, an object with a parent or one already kept changes nothing.
void Scenes::KeepAcrossLoads(SceneObject* go) {
    if (!go) return;
    if (go->parent()) {
        Log::Warning("KeepAcrossLoads: '" + go->name() +
                         "' has a parent; only whole trees are kept, so call it on the root object",
                     go);
        return;
    }
    auto& s = S();
    if (!s.kept) {
        s.kept = std::make_unique<Scene>("KeepAcrossLoads");
        s.kept->markLoaded();
    }
    Scene* from = go->scene();
    if (from == s.kept.get()) return;
    auto& roots = from->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& u) { return u.get() == go; });
    if (it == roots.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    std::vector<SceneObject*> sub;
    owned->CollectSubtree(sub);
    // Each object stores its own scene pointer, so the whole subtree has to be repointed, or the
    // descendants would still refer to the scene they left.
    for (auto* g : sub) g->scene_ = s.kept.get();
    s.kept->roots_.push_back(std::move(owned));
    SceneObject::TouchStructure();
}

// The queues are emptied first, so no earlier request is left to build a scene afterwards.
void Scenes::UnloadAll() {
    auto& s = S();
    s.pending.clear();
    s.deferred.clear();
    s.active.reset();
    s.kept.reset();
}

}  // namespace hs
