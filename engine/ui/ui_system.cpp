#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/graphic.h"
#include "engine/ui/overlay_text.h"
#include "engine/ui/layout.h"
#include "engine/ui/shadow.h"

namespace hs {

namespace {
int g_lastDrawn = 0;

bool IsSortingUnit(const Canvas* c) { return c->isRoot() || c->ownOrder; }

float CameraDepth(const Canvas* c) {
    Camera* cam = c->projectionCamera();
    return cam ? cam->depth : 0;
}

void Visit(SceneObject* go, Canvas* unit, UiGroup::State st, std::vector<UiDrawEntry>& out, bool top) {
    if (!go->activeInTree()) return;
    if (!top) {
        // A nested override-sorting canvas draws as its own unit.
        if (auto* c = go->Get<Canvas>(); c && c->enabled() && c->ownOrder) return;
    }
    for (auto* cg : go->GetAll<UiGroup>()) {
        if (!cg->enabled()) continue;
        if (cg->ignoreParents) st = {1, true, true};
        st.alpha *= cg->alpha;
        st.interactable = st.interactable && cg->interactable;
        st.blocksPointer = st.blocksPointer && cg->blocksPointer;
    }
    for (auto& comp : go->components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->isLive() && !g->destroyRequested())
            out.push_back({g, unit, st});
    for (size_t i = 0; i < go->children().size(); ++i) Visit(go->children()[i].get(), unit, st, out, false);
}

// Quads at least partly on screen are drawn; the rest are skipped.
bool OnScreen(const Vector2* pts, size_t n) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, pts[i].x); x1 = std::max(x1, pts[i].x);
        y0 = std::min(y0, pts[i].y); y1 = std::max(y1, pts[i].y);
    }
    return x1 >= 0 && y1 >= 0 && x0 <= Screen::width && y0 <= Screen::height;
}
}  // namespace

void UiSystem::EnsureInstalled() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Engine::AddHook(Phase::Draw, "ui", [] { Draw(DrawList::Current()); });
}

std::vector<Canvas*> UiSystem::SortedCanvases() {
    std::vector<Canvas*> units;
    for (Canvas* c : Canvas::All())
        if (c->isLive() && IsSortingUnit(c)) units.push_back(c);
    std::stable_sort(units.begin(), units.end(), [](const Canvas* a, const Canvas* b) {
        bool ao = a->projectionCamera() == nullptr, bo = b->projectionCamera() == nullptr;
        if (ao != bo) return !ao;  // camera canvases first, overlay last (on top)
        if (!ao) {
            float da = CameraDepth(a), db = CameraDepth(b);
            if (da != db) return da < db;
        }
        return a->drawOrder() < b->drawOrder();
    });
    return units;
}

std::vector<UiDrawEntry> UiSystem::CollectGraphics() {
    std::vector<UiDrawEntry> out;
    for (Canvas* c : SortedCanvases()) {
        UiGroup::State st;
        if (SceneObject* p = c->sceneObject()->parent()) st = UiGroup::Effective(p);
        Visit(c->sceneObject(), c, st, out, true);
    }
    for (size_t i = 0; i < out.size(); ++i) out[i].graphic->depth_ = static_cast<int>(i);
    return out;
}

Vector3 UiSystem::Project(const Canvas* canvas, Vector3 w) {
    Camera* cam = canvas ? canvas->projectionCamera() : nullptr;
    if (!cam) return {w.x, w.y, 1};
    return cam->WorldToScreen(w);
}

int UiSystem::lastDrawnGraphics() { return g_lastDrawn; }

void UiSystem::Draw(DrawList& out) {
    Canvas::FitAllRoots();
    Layouts::RebuildAll();
    g_lastDrawn = 0;
    if (!DrawList::wanted()) return;  // a frame nobody sees or saves
    UiMesh mesh;
    std::vector<DrawVertex> verts;
    std::vector<Vector2> screen;
    for (const UiDrawEntry& e : CollectGraphics()) {
        Graphic* g = e.graphic;
        if (e.group.alpha <= 0) continue;
        UiRect* rt = g->uiRect();
        if (!rt) continue;
        Color mul = g->tintColor();
        mul.a *= e.group.alpha;
        mesh.Clear();
        g->Populate(mesh, mul);
        if (mesh.parts.empty()) continue;
        if (const Shadow* fx = g->Get<Shadow>()) fx->Apply(mesh);
        // Local space is affine in world space: three points give the whole map.
        Vector3 o = rt->LocalToWorld({0, 0, 0});
        Vector3 ax = rt->LocalToWorld({1, 0, 0}) - o;
        Vector3 ay = rt->LocalToWorld({0, 1, 0}) - o;
        bool any = false;
        for (auto& part : mesh.parts) {
            verts.clear();
            screen.clear();
            bool behind = false;
            for (auto& v : part.vertices) {
                Vector3 wp = o + ax * v.position.x + ay * v.position.y;
                Vector3 sp = Project(e.canvas, wp);
                if (sp.z <= 0) behind = true;
                Vector2 flipped{sp.x, Screen::height - sp.y};
                screen.push_back({sp.x, sp.y});
                verts.push_back({flipped, v.color, v.uv});
            }
            if (behind || !OnScreen(screen.data(), screen.size())) continue;
            out.AddTriangles(part.texture, verts, part.indices);
            any = true;
        }
        if (any) ++g_lastDrawn;
    }
    Engine::RunOverlayTextPass();
    OverlayText::Flush(out);
}

}  // namespace hs
