// EventSystem: turns the frame's mouse and touches into pointer events on interface elements.
// Each frame (its Update) it hit-tests every pointer (the mouse is pointer -1, each touch its
// finger id) against all canvases, front first, and sends enter/exit, down/up, click, move and
// drag events. Handlers are mix-in interfaces that components inherit; down, up, click and drag
// go to the nearest handler at or above the hit element, enter and exit to every object on the
// path between the old and the new element. Touches, when present, take precedence over the
// mouse. Raycasts may be asked from any phase on the main thread.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace hs {

class Graphic;
class Canvas;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    /// Distance from the camera (0 for overlay canvases).
    float distance = 0;
    /// Position in the result list (0: front-most).
    int index = 0;
    /// Back-to-front draw position of the graphic.
    int depth = 0;
    int sortingOrder = 0;
    Vector2 screenPosition;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    /// Screen pixels, origin bottom-left.
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    /// -1 the mouse's left button (-2 right, -3 middle), otherwise the touch's finger id.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    int clickCount = 0;
    float clickTime = 0;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    /// The object pressed last time (for clickCount).
    Ref<GameObject> lastPress;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    /// Set by a handler to stop nothing in particular; kept for handlers that mark events.
    bool used = false;
    void Use() { used = true; }
};

class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerMoveHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerMove(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

/// Keyboard focus (input fields): sent when an object gains or loses the selection.
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect() = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect() = 0;
};

/// Delivery helpers: Execute sends to the handlers on one object; ExecuteHierarchy to the first
/// object at or above `go` that has one (returning it); GetEventHandler finds that object.
struct ExecuteEvents {
    template <class H>
    static bool Execute(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&));
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&));
    template <class H>
    static GameObject* GetEventHandler(GameObject* go);
    template <class H>
    static bool CanHandle(GameObject* go);
};

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;
    /// The most recently enabled event system, or nullptr.
    static EventSystem* current();

    /// Pixels a press must move before it becomes a drag.
    int pixelDragThreshold = 10;
    /// Presses on the same object within this many seconds count up clickCount.
    float multiClickTime = 0.3f;
    /// The object that has keyboard focus (input fields), if any.
    Ref<GameObject> currentSelectedGameObject() const { return selected_; }
    void SetSelectedGameObject(GameObject* go);

    /// Every raycast-target element under e.position, front first.
    void RaycastAll(const PointerEventData& e, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    /// Whether the mouse (or, for a finger id >= 0, that touch) is over an interface element.
    bool IsPointerOverGameObject() const;
    bool IsPointerOverGameObject(int pointerId) const;
    /// The event data kept for a pointer, or nullptr.
    const PointerEventData* GetPointerData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Runs one pass of pointer processing (Update calls it; tests may call it directly).
    void Process();

private:
    void ProcessPointer(PointerEventData& e, bool pressed, bool released, bool isTouch);
    void HandleEnterExit(PointerEventData& e, GameObject* newEnter);
    void ProcessPress(PointerEventData& e);
    void ProcessRelease(PointerEventData& e);
    void ProcessMove(PointerEventData& e);
    void ProcessDrag(PointerEventData& e);

    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace hs

#include "engine/core/game_object.h"

namespace hs {

template <class H>
bool ExecuteEvents::Execute(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    if (!go || !go->activeInHierarchy()) return false;
    bool any = false;
    Ref<GameObject> keep(go);
    // Copy first: a handler may add or destroy components.
    std::vector<Ref<Component>> comps;
    for (auto& c : go->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            (h->*fn)(e);
            any = true;
            if (!keep) break;
        }
    }
    return any;
}

template <class H>
bool ExecuteEvents::CanHandle(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        if (CanHandle<H>(g)) return g;
    return nullptr;
}

template <class H>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* go, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    GameObject* h = GetEventHandler<H>(go);
    if (h) Execute<H>(h, e, fn);
    return h;
}

}  // namespace hs
