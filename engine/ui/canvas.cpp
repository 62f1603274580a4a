#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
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
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::allCanvases() { return Registry(); }

void Canvas::Awake() {
    // Interface objects need a RectTransform; adding it here spares every caller the step.
    gameObject()->AddComponent<RectTransform>();
    UpdateRootRect();
}

void Canvas::OnEnable() {
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
    UpdateRootRect();
}

void Canvas::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

bool Canvas::isRootCanvas() const {
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return const_cast<Canvas*>(root);
}

RenderMode Canvas::renderMode() const {
    const Canvas* root = rootCanvas();
    return root == this ? renderMode_ : root->renderMode();
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root == this ? scaleFactor_ : root->scaleFactor();
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode_) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.get();
        case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

int Canvas::renderOrder() const {
    const Canvas* root = rootCanvas();
    if (root == this || overrideSorting) return sortingOrder;
    return root->sortingOrder;
}

void Canvas::UpdateRootRect() {
    if (!gameObject() || !isRootCanvas()) return;
    auto* rt = rectTransform();
    if (!rt) return;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled() &&
                                                      renderMode_ != RenderMode::WorldSpace)
        scaleFactor_ = scaler->ComputeScale({static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (renderMode_ == RenderMode::WorldSpace) return;
    float s = scaleFactor_;
    if (!cam) {
        Vector2 size{Screen::width / s, Screen::height / s};
        if (rt->sizeDelta() != size) rt->set_sizeDelta(size);
        if (rt->anchorMin() != Vector2{} || rt->anchorMax() != Vector2{}) {
            rt->set_anchorMin({});
            rt->set_anchorMax({});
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
    float worldHeight = cam->orthographic
                            ? 2 * cam->orthographicSize
                            : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    float k = pr.height > 0 ? worldHeight * s / pr.height : 1;
    Vector3 center = cam->ScreenToWorldPoint({pr.x + pr.width * 0.5f, pr.y + pr.height * 0.5f, planeDistance});
    if (rt->sizeDelta() != size) rt->set_sizeDelta(size);
    if (rt->anchorMin() != Vector2{} || rt->anchorMax() != Vector2{}) {
        rt->set_anchorMin({});
        rt->set_anchorMax({});
    }
    if (rt->pivot() != Vector2{0.5f, 0.5f}) rt->set_pivot({0.5f, 0.5f});
    Quaternion q = cam->transform()->rotation();
    if (rt->rotation() != q) rt->set_rotation(q);
    if (rt->localScale() != Vector3{k, k, k}) rt->set_localScale({k, k, k});
    if (rt->position() != center) rt->set_position(center);
}

void Canvas::UpdateAllRoots() {
    auto list = Registry();
    for (Canvas* c : list) c->UpdateRootRect();
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScale(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::pow(2.f, logW + (logH - logW) * m);
}

void CanvasScaler::Handle() {
    if (auto* c = GetComponent<Canvas>()) c->UpdateRootRect();
}

// ---- CanvasGroup ----

CanvasGroup::State CanvasGroup::Effective(const GameObject* go) {
    State s;
    for (const GameObject* g = go; g; g = g->parent()) {
        bool stop = false;
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            s.alpha *= cg->alpha;
            s.interactable = s.interactable && cg->interactable;
            s.blocksRaycasts = s.blocksRaycasts && cg->blocksRaycasts;
            if (cg->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace hs
