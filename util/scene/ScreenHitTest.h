// Questions about the mouse pointer and the interface: is it over the opaque part of an image,
// which elements lie under it, is it inside a rectangle, did a left click land outside an element
// (views close on that); the cover-fit size of a background picture; the corners of a turned box
// collider. Pointer position and button state are read from Input, so call these in the frame
// phase (or later) on the main thread.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace hs {
class Image;
class Camera;
class Canvas;
class UiRect;
class SceneObject;
class BoxCollider;
}  // namespace hs

namespace hs::util {

/// Clicks outside RayCastTarget count only while On is set.
struct ClickOff {
    bool On = false;
    hs::Ref<hs::SceneObject> RayCastTarget;
};

struct ImageExtensions {
    /// True when the pointer is over a part of the image's texture with alpha 0.1 or more (the
    /// whole texture is sampled, bilinearly); with checkOcclusion false as well when another
    /// element that is not the image or below it is the front-most hit. No camera: the primary.
    static bool IsMouseOverNonTransparentArea(const hs::Image* image, const hs::Camera* canvasCamera = nullptr,
                                              bool checkOcclusion = false);
    static bool IsOccludedByOtherUI(const hs::Image* image, const hs::Camera* camera);
    /// The objects of `canvas` (and of canvases nested in it) that the hit tester finds at the
    /// pointer, front-most first; empty without a canvas or without an event system.
    static std::vector<hs::SceneObject*> GetUIElementsAtMousePosition(const hs::Canvas* canvas);
    /// Centres the image in the nearest canvas and sizes it to cover that canvas keeping the
    /// picture's aspect (overflowing on one axis). Nothing without a picture.
    static void 自动调整背景图(hs::Image* image);
    /// The bilinear alpha of a texture at normalised (u, v); -1 when its pixels are unreadable.
    static float SampleAlpha(const hs::Image* image, float u, float v);
};

struct CanvasExtensions {
    /// Whether the pointer lies inside uiRect's rectangle, through the canvas's camera.
    static bool IsMouseOverUI(const hs::Canvas* canvas, const hs::UiRect* uiRect);
};

struct CheckOffExtensions {
    /// Call every frame: on a left-button press this frame outside self.RayCastTarget (or on
    /// nothing at all), calls fun. Nothing while self.On is false.
    static void CheckOff(const ClickOff& self, const std::function<void()>& fun);
    static bool IsChildOrSame(const hs::SceneObject* potentialChild, const hs::SceneObject* potentialParent);
};

struct BoxShapeExtensions {
    /// The four world corners (z 0): bottom-left, bottom-right, top-right, top-left before turning.
    static std::vector<hs::Vector3> GetPoints(const hs::BoxCollider* collider);
};

}  // namespace hs::util
