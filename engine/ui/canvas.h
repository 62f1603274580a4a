// Canvas, CanvasScale and UiGroup. A root canvas sizes its UiRect to the screen
// (overlay and camera modes) or is placed freely in the world (world mode); every interface
// element below it draws and receives pointer events through it. Nested canvases take the root's
// render mode and scale; with ownOrder they sort on their own order.
// Fields may be set from any phase on the main thread; the draw hook and the pointer router read
// them.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_rect.h"

namespace hs {

class Camera;

enum class CanvasMode { Overlay = 0, Camera = 1, World = 2 };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    /// The root canvas's mode (a nested canvas answers for its root).
    CanvasMode mode() const;
    void set_mode(CanvasMode m) {
        mode_ = m;
        FitRootRect();
    }
    /// The camera of camera and world canvases (world canvases fall back to Camera::Primary()).
    Ref<Camera> camera;
    /// Distance in front of the camera of a camera canvas, world units.
    float planeDistance = 100;
    /// Canvas units to screen pixels (overlay/camera). A nested canvas answers for its root.
    float scaleFactor() const;
    void set_scaleFactor(float s) {
        scaleFactor_ = s > 0 ? s : 1;
        FitRootRect();
    }
    /// Draw order among canvases of the same camera (larger draws later, on top).
    int order = 0;
    /// For nested canvases: sort on this canvas's own order.
    bool ownOrder = false;
    /// Canvas units per world unit for sprites' pixelsPerUnit.
    float referencePixelsPerUnit = 100;

    bool isRoot() const;
    Canvas* root() const;
    UiRect* uiRect() const;
    /// The camera used to project this canvas: nullptr for overlay (and for camera mode
    /// without a camera, which then behaves as overlay).
    Camera* projectionCamera() const;
    /// Sorting key used when drawing: overlay canvases after all others.
    int drawOrder() const;

    /// Places a root canvas's rectangle over the screen (overlay, camera modes).
    void FitRootRect();
    /// Every enabled canvas, in order of enabling.
    static const std::vector<Canvas*>& All();
    /// Refits the rectangles of every root canvas (screen size or camera may have moved).
    static void FitAllRoots();

    void OnCreate() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    CanvasMode mode_ = CanvasMode::Overlay;
    float scaleFactor_ = 1;
};

class CanvasScale : public Component {
public:
    enum class ScaleMode { Fixed = 0, FitScreen = 1 };
    ScaleMode scaleMode = ScaleMode::Fixed;
    /// ConstantPixelSize: the canvas scale factor.
    float scaleFactor = 1;
    /// ScaleWithScreenSize: the resolution the layout was designed for.
    Vector2 designSize{800, 600};
    /// 0 matches the width, 1 the height, between blends them logarithmically.
    float widthHeightBlend = 0;
    float referencePixelsPerUnit = 100;

    /// The scale factor for a screen of the given size.
    float ComputeScale(Vector2 screenSize) const;
    /// Writes the scale to the canvas on this object.
    void Handle();
    void OnActivate() override { Handle(); }
    void OnFrame() override { Handle(); }
};

/// Alpha, interactability and pointer blocking for an element and everything below it;
/// multiplied (alpha) or combined (the switches) with the groups above unless ignoreParents.
class UiGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
    bool ignoreParents = false;
    bool WantsLifecycle() const override { return false; }

    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksPointer = true;
    };
    /// The combined state of every enabled group at or above `go`.
    static State Effective(const SceneObject* go);
};

}  // namespace hs
