// PointerRouter: turns the frame's mouse and touches into pointer events on interface elements.
// Each frame (its OnFrame) it hit-tests every pointer (the mouse is pointer -1, each touch its
// finger id) against all canvases, front first, and sends enter/exit, down/up, click, move and
// drag events. Handlers are mix-in interfaces that components inherit; down, up, click and drag
// go to the nearest handler at or above the hit element, enter and exit to every object on the
// path between the old and the new element. Touches, when present, take precedence over the
// mouse. Hit tests may be asked from any phase on the main thread.
#pragma once

#include <cstdint>

#include <functional>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/guard.h"
#include "engine/core/object.h"

namespace hs {

class Graphic;
class Canvas;

struct PointerHit {
    Ref<SceneObject> sceneObject;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    /// Distance from the camera (0 for overlay canvases).
    float distance = 0;
    /// Position in the result list (0: front-most).
    int index = 0;
    /// Back-to-front draw position of the graphic.
    int depth = 0;
    int order = 0;
    Vector2 screenPosition;
    bool isValid() const { return static_cast<bool>(sceneObject); }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEvent {
    /// Screen pixels, origin bottom-left.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    /// -1 the mouse's left button (-2 right, -3 middle), otherwise the touch's finger id.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    int clickCount = 0;
    double clickTime = 0;
    Ref<SceneObject> pointerEnter;
    Ref<SceneObject> pressed;
    Ref<SceneObject> pressedRaw;
    Ref<SceneObject> dragged;
    /// The object pressed last time (for clickCount).
    Ref<SceneObject> lastPress;
    PointerHit hit;
    PointerHit pressHit;
    std::vector<Ref<SceneObject>> hovered;
    bool canClick = false;
    bool dragging = false;
    bool usesDragThreshold = true;
    /// Set by a handler to stop nothing in particular; kept for handlers that mark events.
    bool used = false;
    void Use() { used = true; }
    /// The object structure when `hit` was last found (the router tests again only when the
    /// pointer moved, a button or finger changed, or the structure did).
    uint64_t hitStructure = ~uint64_t{0};
};

class EventHandler {
public:
    virtual ~EventHandler() = default;
};
class PointerEnterHandler : public virtual EventHandler {
public:
    virtual void OnPointerEnter(PointerEvent& e) = 0;
};
class PointerExitHandler : public virtual EventHandler {
public:
    virtual void OnPointerExit(PointerEvent& e) = 0;
};
class PointerDownHandler : public virtual EventHandler {
public:
    virtual void OnPointerDown(PointerEvent& e) = 0;
};
class PointerUpHandler : public virtual EventHandler {
public:
    virtual void OnPointerUp(PointerEvent& e) = 0;
};
class PointerClickHandler : public virtual EventHandler {
public:
    virtual void OnPointerClick(PointerEvent& e) = 0;
};
class PointerMoveHandler : public virtual EventHandler {
public:
    virtual void OnPointerMove(PointerEvent& e) = 0;
};
class DragPrepareHandler : public virtual EventHandler {
public:
    virtual void OnDragPrepare(PointerEvent& e) = 0;
};
class DragBeginHandler : public virtual EventHandler {
public:
    virtual void OnDragBegin(PointerEvent& e) = 0;
};
class DragHandler : public virtual EventHandler {
public:
    virtual void OnDrag(PointerEvent& e) = 0;
};
class DragEndHandler : public virtual EventHandler {
public:
    virtual void OnDragEnd(PointerEvent& e) = 0;
};

/// Keyboard focus (input fields): sent when an object gains or loses the selection.
class FocusHandler : public virtual EventHandler {
public:
    virtual void OnFocus() = 0;
};
class BlurHandler : public virtual EventHandler {
public:
    virtual void OnBlur() = 0;
};

/// Delivery helpers: Execute sends to the handlers on one object; SendUp to the first
/// object at or above `go` that has one (returning it); FindHandler finds that object.
struct PointerDispatch {
    template <class H>
    static bool Send(SceneObject* go, PointerEvent& e, void (H::*fn)(PointerEvent&));
    template <class H>
    static SceneObject* SendUp(SceneObject* go, PointerEvent& e, void (H::*fn)(PointerEvent&));
    template <class H>
    static SceneObject* FindHandler(SceneObject* go);
    template <class H>
    static bool CanHandle(SceneObject* go);
};

class PointerRouter : public Component {
public:
    PointerRouter();
    ~PointerRouter() override;
    /// The most recently enabled pointer router, or nullptr.
    static PointerRouter* Active();

    /// Pixels a press must move before it becomes a drag.
    int dragThreshold = 10;
    /// Presses on the same object within this many seconds count up clickCount.
    float multiClickSeconds = 0.3f;
    /// The object that has keyboard focus (input fields), if any.
    Ref<SceneObject> focused() const { return selected_; }
    void SetFocus(SceneObject* go);

    /// Every hit-target element under e.position, front first.
    void HitTest(const PointerEvent& e, std::vector<PointerHit>& results) const;
    std::vector<PointerHit> HitTest(Vector2 screenPosition) const;
    /// Whether the mouse (or, for a finger id >= 0, that touch) is over an interface element.
    bool IsPointerOverUi() const;
    bool IsPointerOverUi(int pointerId) const;
    /// The event data kept for a pointer, or nullptr.
    const PointerEvent* PointerState(int pointerId) const;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFrame() override;

    /// Runs one pass of pointer processing (OnFrame calls it; tests may call it directly).
    void Process();

private:
    void ProcessPointer(PointerEvent& e, bool pressed, bool released, bool isTouch);
    void HandleEnterExit(PointerEvent& e, SceneObject* newEnter);
    void ProcessPress(PointerEvent& e);
    void ProcessRelease(PointerEvent& e);
    void ProcessMove(PointerEvent& e);
    void ProcessDrag(PointerEvent& e);

    std::map<int, PointerEvent> pointers_;
    Ref<SceneObject> selected_;
};

}  // namespace hs

#include "engine/core/scene_object.h"

namespace hs {

template <class H>
bool PointerDispatch::Send(SceneObject* go, PointerEvent& e, void (H::*fn)(PointerEvent&)) {
    if (!go || !go->activeInTree()) return false;
    bool any = false;
    Ref<SceneObject> keep(go);
    // Copy first: a handler may add or destroy components.
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->isLive()) continue;
        if (auto* h = ComponentCast<H>(c)) {
            Guarded(c, "a pointer event", [&] { (h->*fn)(e); });
            any = true;
            if (!keep) break;
        }
    }
    return any;
}

template <class H>
bool PointerDispatch::CanHandle(SceneObject* go) {
    if (!go || !go->activeInTree()) return false;
    for (auto& c : go->components())
        if (c->isLive() && ComponentCast<H>(c.get())) return true;
    return false;
}

template <class H>
SceneObject* PointerDispatch::FindHandler(SceneObject* go) {
    for (SceneObject* g = go; g; g = g->parent())
        if (CanHandle<H>(g)) return g;
    return nullptr;
}

template <class H>
SceneObject* PointerDispatch::SendUp(SceneObject* go, PointerEvent& e, void (H::*fn)(PointerEvent&)) {
    SceneObject* h = FindHandler<H>(go);
    if (h) Send<H>(h, e, fn);
    return h;
}

}  // namespace hs
