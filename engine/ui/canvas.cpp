/*
 * Fits root canvases to the screen or to a camera's view, and works out which mode, scale, camera
 * and draw order apply to a nested canvas. Canvases enter a shared registry on activation and
 * leave it on deactivation, and FitAllRoots walks that list. FitRootRect first takes the scale
 * from an enabled CanvasScale on the same object, then writes the layout to the rectangle. The
 * last part combines the UiGroup settings above an object from a cached list of groups, which is
 * rebuilt when the object structure changes.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

namespace hs {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
}  // namespace

Canvas::Canvas() { UiSystem::EnsureInstalled(); }
Canvas::~Canvas() {
    auto& r = Registry();
    // Covers a canvas destroyed without a prior OnDeactivate, which would leave a dangling pointer
    // in the registry.
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnCreate() {
    // Interface objects need a UiRect; adding it here spares every caller the step.
    sceneObject()->Add<UiRect>();
    FitRootRect();
}

void Canvas::OnActivate() {
    auto& r = Registry();
    // A second activation neither lists the canvas twice nor changes its place in the order.
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    FitRootRect();
}

void Canvas::OnDeactivate() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

bool Canvas::isRoot() const {
    // Disabled canvases higher up do not count, so disabling the only canvas above makes this one
    // a root.
    for (SceneObject* g = sceneObject()->parent(); g; g = g->parent())
        if (auto* c = g->Get<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::root() const {
    const Canvas* root = this;
    // The climb goes on past the first match, so the last one kept is the topmost enabled canvas.
    for (SceneObject* g = sceneObject()->parent(); g; g = g->parent())
        if (auto* c = g->Get<Canvas>(); c && c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

CanvasMode Canvas::mode() const {
    const Canvas* top = root();
    // The recursion ends after one step, because no enabled canvas lies above the root.
    return top == this ? mode_ : top->mode();
}

float Canvas::scaleFactor() const {
    const Canvas* top = root();
    return top == this ? scaleFactor_ : top->scaleFactor();
}

UiRect* Canvas::uiRect() const { return ComponentCast<UiRect>(transform()); }

Camera* Canvas::projectionCamera() const {
    const Canvas* top = root();
    switch (top->mode_) {
        case CanvasMode::Overlay: return nullptr;
        case CanvasMode::Camera: return top->camera.get();
        case CanvasMode::World: return top->camera ? top->camera.get() : Camera::Primary();
    }
    return nullptr;
}

int Canvas::drawOrder() const {
    const Canvas* top = root();
    if (top == this || ownOrder) return order;
    return top->order;
}

void Canvas::FitRootRect() {
    if (!sceneObject() || !isRoot()) return;
    auto* rt = uiRect();
    if (!rt) return;
    // An enabled scaler overwrites scaleFactor_ on each fit, so a value from set_scaleFactor does
    // not last beside one.
    if (auto* scaler = Get<CanvasScale>(); scaler && scaler->enabled() && mode_ != CanvasMode::World)
        scaleFactor_ = scaler->ComputeScale({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    Camera* cam = mode_ == CanvasMode::Camera ? camera.get() : nullptr;
    // A world canvas is placed freely, so its rectangle is left untouched.
    if (mode_ == CanvasMode::World) return;
    float s = scaleFactor_;
    if (!cam) {
        // Size times scale gives the screen again: 1920 x 1080 at s = 2 becomes 960 x 540 units
        // with localScale 2.
        Vector2 size{Screen::width / s, Screen::height / s};
        // Setters run only where a value differs, so a refit that changes nothing writes nothing,
        // even when repeated every frame.
        if (rt->extraSize() != size) rt->set_extraSize(size);
        if (rt->minAnchor() != Vector2{} || rt->maxAnchor() != Vector2{}) {
            rt->set_minAnchor({});
            rt->set_maxAnchor({});
        }
        if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->set_pivot({0.5f, 0.5f});
        Vector3 pos{Screen::width * 0.5f, Screen::height * 0.5f, 0};
        if (rt->position() != pos) rt->set_position(pos);
        if (rt->rotation() != Quaternion::identity()) rt->set_rotation(Quaternion::identity());
        if (rt->localScale() != Vector3{s, s, s}) rt->set_localScale({s, s, s});
        return;
    }
    // Camera mode: the canvas fills the camera's view on a plane planeDistance in front of it.
    Rect pr = cam->pixelRect();
    Vector2 size{pr.width / s, pr.height / s};
    // Height of the view at planeDistance: fov 60 at distance 100 gives 2 * 100 * tan(30 degrees),
    // about 115.5. An orthographic view is equally high at any distance.
    float worldHeight =
        cam->orthographic ? 2 * cam->orthoSize : 2 * planeDistance * std::tan(cam->fov * 0.5f * math::kDegToRad);
    // World units per canvas unit, so that size.y * k equals worldHeight: 115.5 over 1080 pixels
    // at s = 1 is about 0.107. The fallback avoids dividing by a zero height.
    float k = pr.height > 0 ? worldHeight * s / pr.height : 1;
    Vector3 center = cam->ScreenToWorld({pr.x + pr.width * 0.5f, pr.y + pr.height * 0.5f, planeDistance});
    if (rt->extraSize() != size) rt->set_extraSize(size);
    if (rt->minAnchor() != Vector2{} || rt->maxAnchor() != Vector2{}) {
        rt->set_minAnchor({});
        rt->set_maxAnchor({});
    }
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->set_pivot({0.5f, 0.5f});
    Quaternion q = cam->transform()->rotation();
    if (rt->rotation() != q) rt->set_rotation(q);
    if (rt->localScale() != Vector3{k, k, k}) rt->set_localScale({k, k, k});
    if (rt->position() != center) rt->set_position(center);
}

void Canvas::FitAllRoots() {
    // A copy, so a change to the registry during a refit cannot invalidate the loop.
    auto list = Registry();
    for (Canvas* c : list) c->FitRootRect();
}

// ---- CanvasScale ----

float CanvasScale::ComputeScale(Vector2 screen) const {
    if (scaleMode == ScaleMode::Fixed) return scaleFactor > 0 ? scaleFactor : 1;
    // The logarithms below need positive ratios.
    if (designSize.x <= 0 || designSize.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logW = std::log2(screen.x / designSize.x);
    float logH = std::log2(screen.y / designSize.y);
    float m = math::Clamp01(widthHeightBlend);
    // Blending exponents lets doubling and halving cancel out: twice the design width and half its
    // height give logs 1 and -1, and m = 0.5 yields 2^0 = 1, where averaging the ratios would give
    // 1.25.
    return std::pow(2.f, logW + (logH - logW) * m);
}

void CanvasScale::Handle() {
    // No scale is passed, because FitRootRect asks this component for it.
    if (auto* c = Get<Canvas>()) c->FitRootRect();
}

// ---- UiGroup ----

namespace {
// The groups met on the way from an object to the root, level by level, kept while the object
// structure stays the same (SceneObject::structureVersion moves with every object, component,
// activation, enabling and destruction request). Their fields may change in any frame, so only
// the list is kept; the state is combined from it on every call.
struct GroupChain {
    std::vector<UiGroup*> groups;    // enabled groups, nearest level first, component order
    // Groups A and B on one object and C on an ancestor give groups {A, B, C} and levelEnd {2, 3}.
    std::vector<uint32_t> levelEnd;  // one past the last group of each level that has any
};
struct GroupChains {
    uint64_t version = ~uint64_t{0};
    std::unordered_map<const SceneObject*, GroupChain> chains;
};

const GroupChain& ChainOf(const SceneObject* go) {
    static GroupChains cache;
    // Keys and entries are raw pointers, so the cache must be dropped before use once the
    // structure has moved; a new object at an old address could otherwise find a stale chain.
    if (cache.version != SceneObject::structureVersion()) {
        cache.chains.clear();
        cache.version = SceneObject::structureVersion();
    }
    auto [it, fresh] = cache.chains.try_emplace(go);
    GroupChain& chain = it->second;
    // Empty chains are kept as well, so objects without groups also skip the climb. The reference
    // holds until a structure change clears the map.
    if (!fresh) return chain;
    for (const SceneObject* g = go; g; g = g->parent()) {
        const size_t before = chain.groups.size();
        for (const auto& comp : g->components()) {
            auto* cg = ComponentCast<UiGroup>(comp.get());
            if (cg && !cg->destroyRequested() && cg->enabled()) chain.groups.push_back(cg);
        }
        if (chain.groups.size() != before) chain.levelEnd.push_back(static_cast<uint32_t>(chain.groups.size()));
    }
    return chain;
}
}  // namespace

UiGroup::State UiGroup::Effective(const SceneObject* go) {
    State s;
    if (!go) return s;
    const GroupChain& chain = ChainOf(go);
    size_t i = 0;
    for (uint32_t end : chain.levelEnd) {
        bool stop = false;
        for (; i < end; ++i) {
            const UiGroup* cg = chain.groups[i];
            s.alpha *= cg->alpha;
            s.interactable = s.interactable && cg->interactable;
            s.blocksPointer = s.blocksPointer && cg->blocksPointer;
            // Stops only after the whole level, so other groups on the same object still count
            // whatever their order.
            if (cg->ignoreParents) stop = true;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace hs
