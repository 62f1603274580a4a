/*
 * Turns mouse and touch input into pointer events on interface objects and keeps the selected
 * object. Of the enabled systems, only the one enabled last acts in Update. Process keeps one
 * PointerEventData per finger, with id -1 for the mouse, and hands it to ProcessPointer, which
 * raycasts and then sends press, release, or hover, move and drag events. That data carries state
 * between frames: ProcessPress records the pressed and dragged objects, ProcessDrag may cancel the
 * click, and ProcessRelease uses these fields and clears them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace hs {

namespace {
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> list;
    return list;
}

// Twice the signed area of the triangle a, b, p; the sign tells on which side of the line from a
// to b the point lies.
float Cross(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Expects a convex quad with its corners in order, in either winding. A point is inside when no
// two edges see it on opposite sides: the centre of a 10 by 10 square gives 50 for each edge, or
// -50 in the other winding. Values within 1e-4 of zero count for neither side, so points on an
// edge are accepted.
bool InQuad(const Vector2 q[4], Vector2 p) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float c = Cross(q[i], q[(i + 1) % 4], p);
        if (c > 1e-4f) pos = true;
        if (c < -1e-4f) neg = true;
    }
    return !(pos && neg);
}

// Finds the nearest shared ancestor, counting an object as its own: for a parent and its child the
// result is the parent. A null argument gives null.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parent())
        for (GameObject* y = b; y; y = y->parent())
            if (x == y) return x;
    return nullptr;
}
}  // namespace

EventSystem::EventSystem() { UiSystem::EnsureInstalled(); }
EventSystem::~EventSystem() {
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

EventSystem* EventSystem::current() { return Systems().empty() ? nullptr : Systems().back(); }

void EventSystem::OnEnable() {
    auto& s = Systems();
    // Moves a system that is already listed to the back, where current() looks, instead of listing
    // it twice.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    s.push_back(this);
}

void EventSystem::OnDisable() {
    // Pointers leave whatever they were over, so hover states do not stick.
    for (auto& [id, e] : pointers_) HandleEnterExit(e, nullptr);
    pointers_.clear();
    auto& s = Systems();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    Ref<GameObject> old = selected_;
    // Changed before the handlers run, so an OnDeselect that asks for the selection sees the new
    // one.
    selected_ = go;
    if (old) {
        for (auto& c : old->components())
            if (auto* h = dynamic_cast<IDeselectHandler*>(c.get()); h && c->isActiveAndEnabled()) h->OnDeselect();
    }
    if (go) {
        for (auto& c : go->components())
            if (auto* h = dynamic_cast<ISelectHandler*>(c.get()); h && c->isActiveAndEnabled()) h->OnSelect();
    }
}

void EventSystem::RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const {
    results.clear();
    // Refits the roots first, so the corners below match the current screen and cameras.
    Canvas::UpdateAllRoots();
    Vector2 p = e.position;
    std::vector<RaycastResult> hits;
    for (const UiDrawEntry& d : UiSystem::CollectGraphics()) {
        Graphic* g = d.graphic;
        if (!g->raycastTarget || !d.group.blocksRaycasts) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Vector3 wc[4];
        rt->GetWorldCorners(wc);
        Vector2 sc[4];
        bool behind = false;
        float dist = 0;
        for (int i = 0; i < 4; ++i) {
            Vector3 s = UiSystem::Project(d.canvas, wc[i]);
            // One corner at or behind the viewpoint rejects the whole graphic, since its projected
            // corners no longer form a usable quad.
            if (s.z <= 0) behind = true;
            sc[i] = {s.x, s.y};
            // Averages the four corner depths: 10, 10, 14 and 14 give 12, which is then compared
            // with the far plane.
            dist += s.z * 0.25f;
        }
        if (behind || !InQuad(sc, p)) continue;
        Camera* cam = d.canvas->eventCamera();
        if (cam && dist > cam->farClipPlane) continue;
        Vector2 local;
        // A hit is dropped here only if the point converts and the graphic refuses it; when the
        // conversion fails, the quad test alone decides.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, p, cam, local) &&
            !g->IsRaycastLocationValid(local))
            continue;
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.graphic = g;
        r.canvas = d.canvas;
        r.distance = cam ? dist : 0;
        r.depth = g->depth();
        r.sortingOrder = d.canvas->renderOrder();
        r.screenPosition = p;
        hits.push_back(r);
    }
    // Reverses the order of CollectGraphics, so the graphic it lists last becomes results[0], the
    // hit ProcessPointer acts on.
    results.assign(hits.rbegin(), hits.rend());
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
    PointerEventData e;
    e.position = screenPosition;
    std::vector<RaycastResult> out;
    RaycastAll(e, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject() const { return IsPointerOverGameObject(-1); }

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    // Any negative id is taken as the mouse and tested with a new raycast, as is a finger found in
    // the touches. For other ids the answer is what the stored pointer last entered.
    if (pointerId < 0) {
        Vector3 m = Input::mousePosition();
        return !RaycastAll({m.x, m.y}).empty();
    }
    for (const Touch& t : Input::touches())
        if (t.fingerId == pointerId) return !RaycastAll(t.position).empty();
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pointerEnter;
}

// The result points into pointers_ and is valid until that entry is erased, which for a finger
// follows its release. An unknown id gives null.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

void EventSystem::Update() {
    if (current() != this) return;
    Process();
}

void EventSystem::Process() {
    const auto& touches = Input::touches();
    if (!touches.empty()) {
        // Fingers that vanished without an ended phase still leave what they hovered.
        for (auto it = pointers_.begin(); it != pointers_.end();) {
            // Negative ids belong to the mouse, which has no entry in touches and must survive
            // this sweep.
            bool alive = it->first < 0;
            for (const Touch& t : touches) alive = alive || t.fingerId == it->first;
            if (!alive) { HandleEnterExit(it->second, nullptr); it = pointers_.erase(it); }
            else ++it;
        }
        for (const Touch& t : touches) {
            bool fresh = !pointers_.count(t.fingerId);
            PointerEventData& e = pointers_[t.fingerId];
            e.pointerId = t.fingerId;
            // Makes the first delta zero: a finger landing at (100, 50) has not moved by (100,
            // 50).
            if (fresh) e.position = t.position;
            e.delta = t.position - e.position;
            e.position = t.position;
            bool pressed = t.phase == TouchPhase::Began;
            bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            // A finger first seen when it has already ended counts as pressed and released in one
            // frame, so a very short tap can still click.
            ProcessPointer(e, pressed || (fresh && released), released, true);
            if (released) pointers_.erase(t.fingerId);
        }
        // The mouse is not processed in a frame that has touches.
        return;
    }
    Vector3 m = Input::mousePosition();
    bool fresh = !pointers_.count(-1);
    PointerEventData& e = pointers_[-1];
    e.pointerId = -1;
    if (fresh) e.position = {m.x, m.y};
    e.delta = Vector2{m.x, m.y} - e.position;
    e.position = {m.x, m.y};
    ProcessPointer(e, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
}

void EventSystem::ProcessPointer(PointerEventData& e, bool pressed, bool released, bool isTouch) {
    std::vector<RaycastResult> hits;
    RaycastAll(e, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    GameObject* cur = e.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        // A finger does not hover before it lands, so the enter events are sent here, ahead of the
        // press.
        if (isTouch) HandleEnterExit(e, cur);
        ProcessPress(e);
    }
    if (released) {
        ProcessRelease(e);
        if (isTouch) {
            // A lifted finger is over nothing. For the mouse, a changed target is instead left
            // completely and the new one entered.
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

// Sends events only along the branches that differ: moving from child A to child B of one panel, A
// gets an exit, B an enter and the panel neither. A null newEnter leaves everything hovered.
void EventSystem::HandleEnterExit(PointerEventData& e, GameObject* newEnter) {
    if (!newEnter || !e.pointerEnter) {
        // A copy, because an exit handler may change e.hovered during the loop.
        auto hovered = e.hovered;
        for (auto& h : hovered)
            if (h) ExecuteEvents::Execute<IPointerExitHandler>(h.get(), e, &IPointerExitHandler::OnPointerExit);
        e.hovered.clear();
        if (!newEnter) { e.pointerEnter = nullptr; return; }
    }
    if (e.pointerEnter.get() == newEnter) return;
    GameObject* root = FindCommonRoot(e.pointerEnter.get(), newEnter);
    if (GameObject* old = e.pointerEnter.get()) {
        for (GameObject* t = old; t && t != root; t = t->parent()) {
            // Shows afterwards whether the handler destroyed t, in which case there is no parent
            // left to climb to.
            Ref<GameObject> keep(t);
            ExecuteEvents::Execute<IPointerExitHandler>(t, e, &IPointerExitHandler::OnPointerExit);
            e.hovered.erase(std::remove_if(e.hovered.begin(), e.hovered.end(),
                                           [&](const Ref<GameObject>& r) { return r.get() == t || !r; }),
                            e.hovered.end());
            if (!keep) break;
        }
    }
    e.pointerEnter = newEnter;
    for (GameObject* t = newEnter; t && t != root; t = t->parent()) {
        e.hovered.emplace_back(t);
        ExecuteEvents::Execute<IPointerEnterHandler>(t, e, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::ProcessPress(PointerEventData& e) {
    GameObject* cur = e.pointerCurrentRaycast.gameObject.get();
    e.eligibleForClick = true;
    e.delta = {};
    e.dragging = false;
    e.useDragThreshold = true;
    e.pressPosition = e.position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    // Runs before the down handlers, so an object that selects itself in OnPointerDown is not
    // deselected again by the same press.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(cur) != selected_.get()) SetSelectedGameObject(nullptr);
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(cur, e, &IPointerDownHandler::OnPointerDown);
    // Without a down handler the click handler stands in, so an object that handles only clicks
    // still becomes pointerPress.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(cur);
    float now = Time::unscaledTime;
    // Compares with lastPress because ProcessRelease has cleared pointerPress by now. The interval
    // runs from press to press; a different object, or none, restarts the count at 1.
    if (pressed && pressed == e.lastPress.get() && now - e.clickTime < multiClickTime) ++e.clickCount;
    else e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.lastPress = pressed;
    e.rawPointerPress = cur;
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(cur);
    if (e.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(e.pointerDrag.get(), e,
                                                                &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessRelease(PointerEventData& e) {
    GameObject* cur = e.pointerCurrentRaycast.gameObject.get();
    if (e.pointerPress) ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(), e, &IPointerUpHandler::OnPointerUp);
    GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(cur);
    // A click needs the release to lead to the same handler as the press, and no drag by another
    // object may have cancelled it.
    if (e.pointerPress && e.pointerPress.get() == upHandler && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(e.pointerPress.get(), e, &IPointerClickHandler::OnPointerClick);
    if (e.pointerDrag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag.get(), e, &IEndDragHandler::OnEndDrag);
    // Cleared after the handlers, which can still read the press and drag state. lastPress and
    // clickTime stay for the next click count.
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.dragging = false;
    e.pointerDrag = nullptr;
}

void EventSystem::ProcessMove(PointerEventData& e) {
    if (e.delta == Vector2{}) return;
    auto hovered = e.hovered;
    for (auto& h : hovered)
        if (h) ExecuteEvents::Execute<IPointerMoveHandler>(h.get(), e, &IPointerMoveHandler::OnPointerMove);
}

void EventSystem::ProcessDrag(PointerEventData& e) {
    if (!e.pointerDrag) return;
    if (!e.dragging) {
        float moved = (e.position - e.pressPosition).sqrMagnitude();
        // Both sides are squared to save a root: with a threshold of 10, a move of (6, 8) gives
        // 100 and starts the drag. The distance is measured from the press, so slow movement adds
        // up over frames.
        bool start = !e.useDragThreshold || moved >= static_cast<float>(pixelDragThreshold * pixelDragThreshold);
        if (!start) return;
        ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag.get(), e, &IBeginDragHandler::OnBeginDrag);
        e.dragging = true;
        // A drag handled by another object ends the press: the pressed object gets its up event
        // now, and clearing pointerPress keeps ProcessRelease from sending another up or a click.
        // If one object takes both, the press stays.
        if (e.pointerPress && e.pointerPress != e.pointerDrag) {
            ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress.get(), e, &IPointerUpHandler::OnPointerUp);
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.get(), e, &IDragHandler::OnDrag);
        return;
    }
    // After the start, a pointer that stands still sends no drag events.
    if (e.delta == Vector2{}) return;
    if (e.pointerDrag) ExecuteEvents::Execute<IDragHandler>(e.pointerDrag.get(), e, &IDragHandler::OnDrag);
}

}  // namespace hs
