/*
 * Turns mouse and touch input into events on scene objects. Only the router activated last does
 * work in a frame: Process updates one PointerEvent per finger, or one under id -1 for the mouse,
 * and passes it to ProcessPointer. That finds the object under the pointer, then handles press and
 * release, or hover, movement and drag. The PointerEvent persists between frames, so each step
 * relies on what earlier ones stored in it, such as the pressed object, the dragged object and the
 * hovered chain.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace hs {

namespace {
std::vector<PointerRouter*>& Systems() {
    static std::vector<PointerRouter*> list;
    return list;
}

float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The point is inside a convex quad when it lies on the same side of all four edges, so either
// winding works. The tolerance counts points on an edge as inside.
bool InQuad(const Vector2 q[4], Vector2 p) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        if (c > 1e-4f) pos = true;
        if (c < -1e-4f) neg = true;
    }
    return !(pos && neg);
}

// Finds the nearest object that is an ancestor of both, where each object counts as its own
// ancestor. Returns null if either argument is null or they share no tree.
SceneObject* FindCommonRoot(SceneObject* a, SceneObject* b) {
    for (SceneObject* x = a; x; x = x->parent())
        for (SceneObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

PointerRouter::PointerRouter() { UiSystem::EnsureInstalled(); }
PointerRouter::~PointerRouter() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

PointerRouter* PointerRouter::Active() { return Systems().empty() ? nullptr : Systems().back(); }

// Removing first avoids duplicates and moves a reactivated router to the back of the list, which
// makes it the active one.
void PointerRouter::OnActivate() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

void PointerRouter::OnDeactivate() {
    // Pointers leave whatever they were over, so hover states do not stick.
    for (auto& [id, e] : pointers_) HandleEnterExit(e, nullptr);
    pointers_.clear();
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void PointerRouter::SetFocus(SceneObject* go) {
    if (selected_.get() == go) return;
    Ref<SceneObject> old = selected_;
    // The new selection is stored before any callback runs, so a handler that asks for the focus
    // sees the new state. Blur handlers run before focus handlers.
    selected_ = Ref(go);
    if (old) {
        for (auto& c : old->components())
            if (auto* h = ComponentCast<BlurHandler>(c.get()); h && c->isLive()) h->OnBlur();
    }
    if (go) {
        for (auto& c : go->components())
            if (auto* h = ComponentCast<FocusHandler>(c.get()); h && c->isLive()) h->OnFocus();
    }
}

void PointerRouter::HitTest(const PointerEvent& e, std::vector<PointerHit>& results) const {
    results.clear();
    // Root canvases are fitted before any corner is read, so the test uses up-to-date rectangles.
    Canvas::FitAllRoots();
    Vector2 p = e.position;
    std::vector<PointerHit> hits;
    for (const UiDrawEntry& d : UiSystem::CollectGraphics()) {
        Graphic* g = d.graphic;
        if (!g->hitTarget || !d.group.blocksPointer) continue;
        UiRect* rt = g->uiRect();
        if (!rt) continue;
        Vector3 wc[4];
        rt->WorldCorners(wc);
        Vector2 sc[4];
        bool behind = false;
        float dist = 0;
        for (int i = 0; i < 4; ++i) {
            Vector3 s = UiSystem::Project(d.canvas, wc[i]);
            // One corner at or behind the viewpoint rejects the whole graphic, because its
            // projected quad would not be meaningful.
            if (s.z <= 0) behind = true;
            sc[i] = {s.x, s.y};
            // Four quarters add up to the average depth of the corners, which is compared with the
            // far plane below.
            dist += s.z * 0.25f;
        }
        if (behind || !InQuad(sc, p)) continue;
        Camera* cam = d.canvas->projectionCamera();
        if (cam && dist > cam->farPlane) continue;
        Vector2 local;
        // The graphic's own test can only reject a hit when the local point is known; if the
        // conversion fails, the quad test alone decides.
        if (UiRectScreen::ScreenToLocal(rt, p, cam, local) && !g->HitsAt(local)) continue;
        PointerHit r;
        r.sceneObject = Ref(g->sceneObject());
        r.graphic = g;
        r.canvas = d.canvas;
        r.distance = cam ? dist : 0;
        r.depth = g->depth();
        r.order = d.canvas->drawOrder();
        r.screenPosition = p;
        hits.push_back(r);
    }
    // Reverses the collection order, so the graphic collected last comes first. ProcessPointer
    // takes the front entry as its hit.
    results.assign(hits.rbegin(), hits.rend());
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

std::vector<PointerHit> PointerRouter::HitTest(Vector2 screenPosition) const {
    PointerEvent e;
    e.position = screenPosition;
    std::vector<PointerHit> out;
    HitTest(e, out);
    return out;
}

bool PointerRouter::IsPointerOverUi() const { return IsPointerOverUi(-1); }

// A negative id tests the mouse position afresh, and a finger that is touching is tested at its
// current position. Any other id is answered from the stored hover state.
bool PointerRouter::IsPointerOverUi(int pointerId) const {
    if (pointerId < 0) {
        Vector3 m = Input::pointer();
        return !HitTest({m.x, m.y}).empty();
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return !HitTest(t.position).empty();
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter;
}

const PointerEvent* PointerRouter::PointerState(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void PointerRouter::OnFrame() {
    if (Active() != this) return;
    Process();
}

void PointerRouter::Process() {
    const auto& touches = Input::touches();
    if (!touches.empty()) {
        // Fingers that vanished without an ended phase still leave what they hovered.
        for (auto it = pointers_.begin(); it != pointers_.end();) {
            // Negative ids belong to the mouse, whose state is kept while fingers are down.
            bool alive = it->first < 0;
            for (const Touch& t : touches) alive = alive || t.fingerId == it->first;
            if (!alive) {
                HandleEnterExit(it->second, nullptr);
                it = pointers_.erase(it);
            } else ++it;
        }
        for (const Touch& t : touches) {
            bool fresh = !pointers_.count(t.fingerId);
            PointerEvent& e = pointers_[t.fingerId];
            e.pointerId = t.fingerId;
            // A new pointer starts at its own position, so its first delta is zero rather than a
            // jump from the origin.
            if (fresh) e.position = t.position;
            e.delta = t.position - e.position;
            e.position = t.position;
            bool pressed = t.phase == TouchPhase::Began;
            bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // A finger first seen in its final phase still gets a press, so a tap that fits into
            // one frame sends both press and release.
            ProcessPointer(e, pressed || (fresh && released), released, true);
            if (released) pointers_.erase(t.fingerId);
        }
        // While any touch exists, the mouse is not processed.
        return;
    }
    Vector3 m = Input::pointer();
    bool fresh = !pointers_.count(-1);
    PointerEvent& e = pointers_[-1];
    e.pointerId = -1;
    if (fresh) e.position = {m.x, m.y};
    e.delta = Vector2{m.x, m.y} - e.position;
    e.position = {m.x, m.y};
    ProcessPointer(e, Input::MousePressed(0), Input::MouseReleased(0), false);
}

void PointerRouter::ProcessPointer(PointerEvent& e, bool pressed, bool released, bool isTouch) {
    // A pointer that rests over an interface that did not change hovers what it hovered.
    const bool still =
        !pressed && !released && e.delta == Vector2{} && e.hitStructure == SceneObject::structureVersion();
    // Presses and releases always test again, so they act on what is under the pointer now, even
    // if something moved without a structure change.
    if (!still) {
        std::vector<PointerHit> hits;
        HitTest(e, hits);
        e.hit = hits.empty() ? PointerHit{} : hits.front();
        e.hitStructure = SceneObject::structureVersion();
    }
    SceneObject* cur = e.hit.sceneObject.get();
    if (pressed) {
        // A finger has no hover before it lands, so enter events are sent ahead of the press.
        if (isTouch) HandleEnterExit(e, cur);
        ProcessPress(e);
    }
    if (released) {
        ProcessRelease(e);
        // A lifted finger hovers nothing. The mouse stays, and if it is over another object by
        // now, the old chain is left completely before the new one is entered.
        if (isTouch) {
            HandleEnterExit(e, nullptr);
        } else if (cur != e.pointerEnter.get()) {
            HandleEnterExit(e, nullptr);
            HandleEnterExit(e, cur);
        }
        return;
    }
    HandleEnterExit(e, cur);
    ProcessMove(e);
    ProcessDrag(e);
}

// Moves the hover from one object to another and notifies only the ancestors that differ. If B and
// C are both children of A, going from B to C sends exit to B and enter to C, and nothing to A. A
// null target leaves everything.
void PointerRouter::HandleEnterExit(PointerEvent& e, SceneObject* newEnter) {
    if (!newEnter || !e.pointerEnter) {
        // Works on a copy, since a handler may cause the hovered list to change during the loop.
        auto hovered = e.hovered;
        for (auto& h : hovered)
            if (h) PointerDispatch::Send<PointerExitHandler>(h.get(), e, &PointerExitHandler::OnPointerExit);
        e.hovered.clear();
        if (!newEnter) {
            e.pointerEnter = nullptr;
            return;
        }
    }
    if (e.pointerEnter.get() == newEnter) return;
    SceneObject* root = FindCommonRoot(e.pointerEnter.get(), newEnter);
    if (SceneObject* old = e.pointerEnter.get()) {
        for (SceneObject* t = old; t && t != root; t = t->parent()) {
            Ref<SceneObject> keep(t);
            PointerDispatch::Send<PointerExitHandler>(t, e, &PointerExitHandler::OnPointerExit);
            e.hovered.erase(std::remove_if(e.hovered.begin(), e.hovered.end(),
                                           [&](const Ref<SceneObject>& r) { return r.get() == t || !r; }),
                            e.hovered.end());
            // If the handler destroyed the object, its parent link can no longer be followed.
            if (!keep) break;
        }
    }
    e.pointerEnter = Ref(newEnter);
    for (SceneObject* t = newEnter; t && t != root; t = t->parent()) {
        e.hovered.emplace_back(t);
        PointerDispatch::Send<PointerEnterHandler>(t, e, &PointerEnterHandler::OnPointerEnter);
    }
}

void PointerRouter::ProcessPress(PointerEvent& e) {
    SceneObject* cur = e.hit.sceneObject.get();
    e.canClick = true;
    // With the delta cleared, ProcessMove sends nothing in the frame of the press.
    e.delta = {};
    e.dragging = false;
    e.usesDragThreshold = true;
    e.pressPosition = e.position;
    e.pressHit = e.hit;
    // Pressing anywhere that does not lead to the selected object's focus handler drops the focus
    // before the press is delivered.
    if (PointerDispatch::FindHandler<FocusHandler>(cur) != selected_.get()) SetFocus(nullptr);
    SceneObject* pressed = PointerDispatch::SendUp<PointerDownHandler>(cur, e, &PointerDownHandler::OnPointerDown);
    // Without a pointer-down handler the click handler counts as pressed, so ProcessRelease can
    // still match it.
    if (!pressed) pressed = PointerDispatch::FindHandler<PointerClickHandler>(cur);
    const double now = Time::realNow;
    // Time is measured from the previous press on the same object. With a limit of 0.3 s, presses
    // at 1.0, 1.2 and 1.6 count 1, 2 and 1.
    if (pressed && pressed == e.lastPress.get() && now - e.clickTime < multiClickSeconds) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    e.pressed = Ref(pressed);
    e.lastPress = Ref(pressed);
    e.pressedRaw = Ref(cur);
    e.dragged = Ref(PointerDispatch::FindHandler<DragHandler>(cur));
    // Runs after usesDragThreshold was set to true, so a handler can turn it off for this drag.
    if (e.dragged) PointerDispatch::Send<DragPrepareHandler>(e.dragged.get(), e, &DragPrepareHandler::OnDragPrepare);
}

void PointerRouter::ProcessRelease(PointerEvent& e) {
    SceneObject* cur = e.hit.sceneObject.get();
    if (e.pressed) PointerDispatch::Send<PointerUpHandler>(e.pressed.get(), e, &PointerUpHandler::OnPointerUp);
    SceneObject* upHandler = PointerDispatch::FindHandler<PointerClickHandler>(cur);
    // A click needs the release over the same object that was pressed; sliding off before letting
    // go sends only pointer-up. The reference is checked again because the handler above may have
    // destroyed the object.
    if (e.pressed && e.pressed.get() == upHandler && e.canClick)
        PointerDispatch::Send<PointerClickHandler>(e.pressed.get(), e, &PointerClickHandler::OnPointerClick);
    if (e.dragged && e.dragging) PointerDispatch::Send<DragEndHandler>(e.dragged.get(), e, &DragEndHandler::OnDragEnd);
    e.canClick = false;
    e.pressed = nullptr;
    e.pressedRaw = nullptr;
    e.dragging = false;
    e.dragged = nullptr;
}

void PointerRouter::ProcessMove(PointerEvent& e) {
    if (e.delta == Vector2{}) return;
    auto hovered = e.hovered;
    for (auto& h : hovered)
        if (h) PointerDispatch::Send<PointerMoveHandler>(h.get(), e, &PointerMoveHandler::OnPointerMove);
}

void PointerRouter::ProcessDrag(PointerEvent& e) {
    if (!e.dragged) return;
    if (!e.dragging) {
        float moved = (e.position - e.pressPosition).lengthSquared();
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag.
        bool start = !e.usesDragThreshold || moved >= static_cast<float>(dragThreshold * dragThreshold);
        if (!start) return;
        PointerDispatch::Send<DragBeginHandler>(e.dragged.get(), e, &DragBeginHandler::OnDragBegin);
        e.dragging = true;
        // When the drag belongs to another object, such as a list around a button, the pressed one
        // gets its pointer-up now and can no longer be clicked.
        if (e.pressed && e.pressed != e.dragged) {
            PointerDispatch::Send<PointerUpHandler>(e.pressed.get(), e, &PointerUpHandler::OnPointerUp);
            e.canClick = false;
            e.pressed = nullptr;
            e.pressedRaw = nullptr;
        }
        PointerDispatch::Send<DragHandler>(e.dragged.get(), e, &DragHandler::OnDrag);
        return;
    }
    if (e.delta == Vector2{}) return;
    if (e.dragged) PointerDispatch::Send<DragHandler>(e.dragged.get(), e, &DragHandler::OnDrag);
}

}  // namespace hs
