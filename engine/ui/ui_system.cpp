#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/overlay_text.h"
#include "engine/ui/pointer_router.h"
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
    int parent;                    // -1: the root of a canvas unit
    std::vector<UiGroup*> groups;  // the enabled groups on one object
    UiGroup::State state;
};

// A box in the world, by centre and half size.
struct WorldBox {
    Vector3 center, half;
};

// What the draw pass keeps per entry: its group node, and for a plain Image (which draws inside
// its rectangle or a part of it, whatever its type) the world box of the rectangle, remembered
// while the rectangle's world pose stays the same (Transform::worldStamp), so that a resting
// element far from the view is passed over with a handful of products a frame.
struct EntrySlot {
    int node = 0;
    bool withinRect = false;
    uint64_t stamp = 0;  // of the box; 0: not made yet
    WorldBox box;
};

struct GraphicCache {
    uint64_t version = ~uint64_t{0};
    std::vector<std::pair<Canvas*, bool>> units;  // sorting canvas and its ownOrder when walked
    std::vector<GroupNode> nodes;                 // parents before children
    std::vector<int> unitRootNode;                // per unit
    std::vector<UiDrawEntry> entries;
    std::vector<EntrySlot> slots;  // per entry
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
    bool grouped = false;
    for (const auto& comp : go->components()) {
        auto* cg = ComponentCast<UiGroup>(comp.get());
        if (!cg || cg->destroyRequested() || !cg->enabled()) continue;
        if (!grouped) {
            out.nodes.push_back({node, {}, {}});
            node = static_cast<int>(out.nodes.size()) - 1;
            grouped = true;
        }
        out.nodes.back().groups.push_back(cg);
    }
    for (auto& comp : go->components())
        if (auto* g = ComponentCast<Graphic>(comp.get()); g && g->isLive() && !g->destroyRequested()) {
            out.entries.push_back({g, unit, {}, g->uiRect(), g->Get<Shadow>()});
            EntrySlot slot;
            slot.node = node;
            slot.withinRect = typeid(*g) == typeid(Image);  // a class derived from it may draw elsewhere
            out.slots.push_back(slot);
        }
    for (size_t i = 0; i < go->children().size(); ++i) Visit(go->children()[i].get(), unit, node, out, false);
}

void Rebuild(GraphicCache& cache, const std::vector<Canvas*>& units) {
    cache.units.clear();
    cache.nodes.clear();
    cache.unitRootNode.clear();
    cache.entries.clear();
    cache.slots.clear();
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
}

const UiGroup::State& GroupOf(const GraphicCache& cache, size_t i) { return cache.nodes[cache.slots[i].node].state; }

// World to screen for one canvas, set up once per draw pass: the camera's inverse rotation as
// the images of the three axes, so each vertex costs a few products instead of a rotation.
// Overlay and orthographic canvases map the world to the screen affinely, which lets a whole
// box be tested against the screen at the cost of one point (BoxOffScreen).
struct Projector {
    bool overlay = true, orthographic = true;
    Vector3 eye, rx, ry, rz;  // world axes in the camera's space
    Vector2 halfExtent{1, 1};
    Rect pixels;
    // Affine screen map (overlay, orthographic): screen x = dot(ax, w - eye) + bx, y likewise
    // (taken from the eye, so that a camera far from the origin loses no precision).
    Vector3 ax{1, 0, 0}, ay{0, 1, 0};
    float bx = 0, by = 0;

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
        if (orthographic) {
            const float kx = 0.5f * pixels.width / halfExtent.x, ky = 0.5f * pixels.height / halfExtent.y;
            ax = Vector3{rx.x, ry.x, rz.x} * kx;
            ay = Vector3{rx.y, ry.y, rz.y} * ky;
            bx = pixels.x + 0.5f * pixels.width;
            by = pixels.y + 0.5f * pixels.height;
        }
    }
    bool affine() const { return overlay || orthographic; }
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
        return {pixels.x + (0.5f + 0.5f * v.x / sx) * pixels.width, pixels.y + (0.5f + 0.5f * v.y / sy) * pixels.height,
                v.z};
    }
    /// Whether every point of the world box lands clearly off the screen (affine maps only). A
    /// pixel of margin keeps the test on the safe side of rounding: what it lets through is
    /// tested again, vertex by vertex, once its mesh is built.
    bool BoxOffScreen(const WorldBox& b) const {
        auto absDot = [](Vector3 a, Vector3 h) {
            return std::fabs(a.x) * h.x + std::fabs(a.y) * h.y + std::fabs(a.z) * h.z;
        };
        constexpr float kMargin = 1;
        const Vector3 d = b.center - eye;
        const float cx = Vector3::Dot(ax, d) + bx, ex = absDot(ax, b.half) + kMargin;
        if (cx + ex < 0 || cx - ex > static_cast<float>(Screen::width)) return true;
        const float cy = Vector3::Dot(ay, d) + by, ey = absDot(ay, b.half) + kMargin;
        return cy + ey < 0 || cy - ey > static_cast<float>(Screen::height);
    }
};

// The world box of a local rectangle placed by a world basis.
WorldBox BoxOf(Rect r, Vector3 o, Vector3 ax, Vector3 ay) {
    auto abs3 = [](Vector3 v) { return Vector3{std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; };
    const Vector2 c = r.center();
    WorldBox b;
    b.center = o + ax * c.x + ay * c.y;
    b.half = abs3(ax) * (0.5f * r.width) + abs3(ay) * (0.5f * r.height);
    return b;
}

// Quads at least partly on screen are drawn; the rest are skipped.
bool OnScreen(float x0, float y0, float x1, float y1) {
    return x1 >= 0 && y1 >= 0 && x0 <= Screen::width && y0 <= Screen::height;
}

// Whether an element can be passed over without building its mesh: what it draws lies clearly
// off the screen. Elements that can draw anywhere (no known bounds) or carry a shadow are built.
// A plain Image whose world box is still good costs no basis and no bounds.
bool SkipUnbuilt(EntrySlot& slot, const UiDrawEntry& e, const Projector& project) {
    if (e.shadow) return false;
    if (slot.withinRect && project.affine()) {
        const uint64_t stamp = e.rect->worldStamp();
        if (slot.stamp != stamp) {
            Vector3 o, ax, ay;
            e.rect->WorldBasis(o, ax, ay);
            slot.box = BoxOf(e.rect->rect(), o, ax, ay);
            slot.stamp = stamp;
        }
        return project.BoxOffScreen(slot.box);
    }
    Rect b;
    if (!e.graphic->LocalBounds(b)) return false;
    Vector3 o, ax, ay;
    e.rect->WorldBasis(o, ax, ay);
    if (project.affine()) return project.BoxOffScreen(BoxOf(b, o, ax, ay));
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    const Vector2 local[4] = {{b.minX(), b.minY()}, {b.maxX(), b.minY()}, {b.maxX(), b.maxY()}, {b.minX(), b.maxY()}};
    for (const Vector2& l : local) {
        const Vector3 sp = project(o + ax * l.x + ay * l.y);
        if (sp.z <= 0) return false;  // partly behind the camera: decided vertex by vertex
        x0 = std::min(x0, sp.x);
        x1 = std::max(x1, sp.x);
        y0 = std::min(y0, sp.y);
        y1 = std::max(y1, sp.y);
    }
    return !OnScreen(x0, y0, x1, y1);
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

const std::vector<UiDrawEntry>& UiSystem::Entries() {
    GraphicCache& cache = Cache();
    std::vector<Canvas*> units = SortedCanvases();
    if (cache.version != SceneObject::structureVersion() || !SameUnits(cache, units)) {
        Rebuild(cache, units);
        for (size_t i = 0; i < cache.entries.size(); ++i) cache.entries[i].graphic->depth_ = static_cast<int>(i);
    }
    RecombineGroups(cache);
    return cache.entries;
}

std::vector<UiDrawEntry> UiSystem::CollectGraphics() {
    GraphicCache& cache = Cache();
    std::vector<UiDrawEntry> out = Entries();
    for (size_t i = 0; i < out.size(); ++i) out[i].group = GroupOf(cache, i);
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
    // Kept between frames so that their storage is reused.
    static UiMesh mesh;
    static std::vector<DrawVertex> verts;
    GraphicCache& cache = Cache();
    const std::vector<UiDrawEntry>& entries = Entries();
    const Canvas* projected = nullptr;
    Projector project(nullptr);
    const float height = static_cast<float>(Screen::height);
    for (size_t i = 0; i < entries.size(); ++i) {
        const UiDrawEntry& e = entries[i];
        Graphic* g = e.graphic;
        if (e.canvas != projected) {
            projected = e.canvas;
            project = Projector(e.canvas);
        }
        const float alpha = GroupOf(cache, i).alpha;
        if (alpha <= 0) continue;
        UiRect* rt = e.rect;
        if (!rt) continue;
        if (SkipUnbuilt(cache.slots[i], e, project)) continue;
        // Local space is affine in world space: three points give the whole map.
        Vector3 o, ax, ay;
        rt->WorldBasis(o, ax, ay);
        Color mul = g->tintColor();
        mul.a *= alpha;
        mesh.Clear();
        g->Populate(mesh, mul);
        if (mesh.parts.empty()) continue;
        if (e.shadow) e.shadow->Apply(mesh);
        bool any = false;
        for (auto& part : mesh.parts) {
            verts.resize(part.vertices.size());
            bool behind = false;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (size_t k = 0; k < part.vertices.size(); ++k) {
                const UiVertex& v = part.vertices[k];
                const Vector3 sp = project(o + ax * v.position.x + ay * v.position.y);
                if (sp.z <= 0) behind = true;
                x0 = std::min(x0, sp.x);
                x1 = std::max(x1, sp.x);
                y0 = std::min(y0, sp.y);
                y1 = std::max(y1, sp.y);
                verts[k] = {{sp.x, height - sp.y}, v.color, v.uv};
            }
            if (behind || !OnScreen(x0, y0, x1, y1)) continue;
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
