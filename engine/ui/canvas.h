// Canvas, CanvasScaler and CanvasGroup. A root canvas sizes its RectTransform to the screen
// (overlay and camera modes) or is placed freely in the world (world mode); every interface
// element below it draws and receives pointer events through it. Nested canvases take the root's
// render mode and scale; with overrideSorting they sort on their own sortingOrder.
// Fields may be set from any phase on the main thread; the draw hook and the event system read
// them.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace hs {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    /// The root canvas's mode (a nested canvas answers for its root).
    RenderMode renderMode() const;
    void set_renderMode(RenderMode m) { renderMode_ = m; UpdateRootRect(); }
    /// The camera of camera and world canvases (world canvases fall back to Camera::main()).
    Ref<Camera> worldCamera;
    /// Distance in front of the camera of a camera canvas, world units.
    float planeDistance = 100;
    /// Canvas units to screen pixels (overlay/camera). A nested canvas answers for its root.
    float scaleFactor() const;
    void set_scaleFactor(float s) { scaleFactor_ = s > 0 ? s : 1; UpdateRootRect(); }
    /// Draw order among canvases of the same camera (larger draws later, on top).
    int sortingOrder = 0;
    /// For nested canvases: sort on this canvas's own sortingOrder.
    bool overrideSorting = false;
    /// Canvas units per world unit for sprites' pixelsPerUnit.
    float referencePixelsPerUnit = 100;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    /// The camera used to project this canvas: nullptr for overlay (and for camera mode
    /// without a camera, which then behaves as overlay).
    Camera* eventCamera() const;
    /// Sorting key used when drawing: overlay canvases after all others.
    int renderOrder() const;

    /// Places a root canvas's rectangle over the screen (overlay, camera modes).
    void UpdateRootRect();
    /// Every enabled canvas, in order of enabling.
    static const std::vector<Canvas*>& allCanvases();
    /// Updates the rectangles of every root canvas (screen size or camera may have moved).
    static void UpdateAllRoots();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    /// ConstantPixelSize: the canvas scale factor.
    float scaleFactor = 1;
    /// ScaleWithScreenSize: the resolution the layout was designed for.
    Vector2 referenceResolution{800, 600};
    /// 0 matches the width, 1 the height, between blends them logarithmically.
    float matchWidthOrHeight = 0;
    float referencePixelsPerUnit = 100;

    /// The scale factor for a screen of the given size.
    float ComputeScale(Vector2 screenSize) const;
    /// Writes the scale to the canvas on this object.
    void Handle();
    void OnEnable() override { Handle(); }
    void Update() override { Handle(); }
};

/// Alpha, interactability and pointer blocking for an element and everything below it;
/// multiplied (alpha) or combined (the switches) with the groups above unless ignoreParentGroups.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool WantsLifecycle() const override { return false; }

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// The combined state of every enabled group at or above `go`.
    static State Effective(const GameObject* go);
};

}  // namespace hs
