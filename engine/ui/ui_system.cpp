#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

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

// The graphics of every canvas in draw order, kept between frames: the walk over the trees runs
// again only when the object structure changed (SceneObject::structureVersion) or the set of
// sorting canvases did. Group alphas and switches can change in any frame, so each entry points
// at a group node whose state is recombined per frame from the few objects that carry groups.
struct GroupNode {
    int parent;                   // -1: the root of a canvas unit
    std::vector<UiGroup*> groups;  // the enabled groups on one object
    UiGroup::State state;
};

struct GraphicCache {
    uint64_t version = ~uint64_t{0};
    std::vector<std::pair<Canvas*, bool>> units;  // sorting canvas and its ownOrder when walked
    std::vector<GroupNode> nodes;                   // parents before children
    std::vector<int> unitRootNode;                  // per unit
    std::vector<int> entryNode;                     // per entry
    std::vector<UiDrawEntry> entries;
};

GraphicCache& Cache() {
    static GraphicCache cache;
    return cache;
}

void Visit(SceneObject* go, Canvas* unit, int node, GraphicCache& out, bool top) {
    if (!go->activeInTree()) return;
    if (!top) {
        // A nested override-sorting canvas draws as its own unit.
        if (auto* c = go->Get<Canvas>(); c && c->enabled() && c->ownOrder) return;
    }
    std::vector<UiGroup*> groups;
    for (auto* cg : go->GetAll<UiGroup>())
        if (cg->enabled()) groups.push_back(cg);
    if (!groups.empty()) {
        out.nodes.push_back({node, std::move(groups), {}});
        node = static_cast<int>(out.nodes.size()) - 1;
    }
    for (auto& comp : go->components())
        if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->isLive() && !g->destroyRequested()) {
            out.entries.push_back({g, unit, {}});
            out.entryNode.push_back(node);
        }
    for (size_t i = 0; i < go->children().size(); ++i) Visit(go->children()[i].get(), unit, node, out, false);
}

void Rebuild(GraphicCache& cache, const std::vector<Canvas*>& units) {
    cache.units.clear();
    cache.nodes.clear();
    cache.unitRootNode.clear();
    cache.entryNode.clear();
    cache.entries.clear();
    for (Canvas* c : units) {
        cache.units.emplace_back(c, c->ownOrder);
        cache.nodes.push_back({-1, {}, {}});
        const int root = static_cast<int>(cache.nodes.size()) - 1;
        cache.unitRootNode.push_back(root);
        Visit(c->sceneObject(), c, root, cache, true);
    }
    cache.version = SceneObject::structureVersion();
}

bool SameUnits(const GraphicCache& cache, const std::vector<Canvas*>& units) {
    if (cache.units.size() != units.size()) return false;
    for (size_t i = 0; i < units.size(); ++i)
        if (cache.units[i].first != units[i] || cache.units[i].second != units[i]->ownOrder) return false;
    return true;
}

void RecombineGroups(GraphicCache& cache) {
    for (size_t u = 0; u < cache.units.size(); ++u) {
        UiGroup::State st;
        if (SceneObject* p = cache.units[u].first->sceneObject()->parent()) st = UiGroup::Effective(p);
        cache.nodes[cache.unitRootNode[u]].state = st;
    }
    for (GroupNode& n : cache.nodes) {
        if (n.parent < 0) continue;
        UiGroup::State st = cache.nodes[n.parent].state;
        for (UiGroup* cg : n.groups) {
            if (cg->ignoreParents) st = {1, true, true};
            st.alpha *= cg->alpha;
            st.interactable = st.interactable && cg->interactable;
            st.blocksPointer = st.blocksPointer && cg->blocksPointer;
        }
        n.state = st;
    }
    for (size_t i = 0; i < cache.entries.size(); ++i) cache.entries[i].group = cache.nodes[cache.entryNode[i]].state;
}

// World to screen for one canvas, set up once per draw pass: the camera's inverse rotation as
// the images of the three axes, so each vertex costs a few products instead of a rotation.
struct Projector {
    bool overlay = true, orthographic = true;
    Vector3 eye, rx, ry, rz;  // world axes in the camera's space
    Vector2 halfExtent{1, 1};
    Rect pixels;

    explicit Projector(const Canvas* canvas) {
        Camera* cam = canvas ? canvas->projectionCamera() : nullptr;
        if (!cam) return;
        overlay = false;
        orthographic = cam->orthographic;
        const Quaternion inv = cam->transform()->rotation().inverse();
        eye = cam->transform()->position();
        rx = inv * Vector3{1, 0, 0};
        ry = inv * Vector3{0, 1, 0};
        rz = inv * Vector3{0, 0, 1};
        halfExtent = cam->HalfExtent();
        pixels = cam->pixelRect();
    }
    Vector3 operator()(Vector3 w) const {
        if (overlay) return {w.x, w.y, 1};
        const Vector3 d = w - eye;
        const Vector3 v = rx * d.x + ry * d.y + rz * d.z;
        float sx = halfExtent.x, sy = halfExtent.y;
        if (!orthographic) {
            const float z = std::fabs(v.z) >= 1e-7f ? v.z : (v.z < 0 ? -1e-7f : 1e-7f);
            sx *= z;
            sy *= z;
        }
        return {pixels.x + (0.5f + 0.5f * v.x / sx) * pixels.width, pixels.y + (0.5f + 0.5f * v.y / sy) * pixels.height, v.z};
    }
};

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
    GraphicCache& cache = Cache();
    std::vector<Canvas*> units = SortedCanvases();
    if (cache.version != SceneObject::structureVersion() || !SameUnits(cache, units)) {
        Rebuild(cache, units);
        for (size_t i = 0; i < cache.entries.size(); ++i) cache.entries[i].graphic->depth_ = static_cast<int>(i);
    }
    RecombineGroups(cache);
    return cache.entries;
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
    static UiMesh mesh;  // kept between frames so its parts keep their storage
    std::vector<DrawVertex> verts;
    std::vector<Vector2> screen;
    const Canvas* projected = nullptr;
    Projector project(nullptr);
    for (const UiDrawEntry& e : CollectGraphics()) {
        Graphic* g = e.graphic;
        if (e.canvas != projected) {
            projected = e.canvas;
            project = Projector(e.canvas);
        }
        if (e.group.alpha <= 0) continue;
        UiRect* rt = g->uiRect();
        if (!rt) continue;
        // Local space is affine in world space: three points give the whole map.
        Vector3 o, ax, ay;
        rt->WorldBasis(o, ax, ay);
        const Shadow* fx = g->Get<Shadow>();
        if (Rect b; !fx && g->LocalBounds(b)) {
            Vector2 corners[4];
            bool behind = false;
            const Vector2 local[4] = {{b.minX(), b.minY()}, {b.maxX(), b.minY()}, {b.maxX(), b.maxY()}, {b.minX(), b.maxY()}};
            for (int i = 0; i < 4; ++i) {
                Vector3 sp = project(o + ax * local[i].x + ay * local[i].y);
                if (sp.z <= 0) behind = true;
                corners[i] = {sp.x, sp.y};
            }
            if (!behind && !OnScreen(corners, 4)) continue;
        }
        Color mul = g->tintColor();
        mul.a *= e.group.alpha;
        mesh.Clear();
        g->Populate(mesh, mul);
        if (mesh.parts.empty()) continue;
        if (fx) fx->Apply(mesh);
        bool any = false;
        for (auto& part : mesh.parts) {
            verts.clear();
            screen.clear();
            bool behind = false;
            for (auto& v : part.vertices) {
                Vector3 sp = project(o + ax * v.position.x + ay * v.position.y);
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
    mesh.Clear();
    Engine::RunOverlayTextPass();
    OverlayText::Flush(out);
}

}  // namespace hs
