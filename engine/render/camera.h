// Camera: the component that looks at the world, orthographic or perspective, and the
// conversions between world, viewport and screen space, rays through screen points and the six
// planes of the view volume. Screen space is pixels of the game viewport, origin bottom-left,
// y up (engine/core/screen.h); viewport space is 0..1 across the camera's rect; in both, z is the
// depth in front of the camera along its forward axis, in world units.
//
// A camera looks along its transform's forward (+z in its own space, left-handed): a camera at
// z = -10 with identity rotation looks at the plane z = 0 with +x to the right and +y up.
// Transform scale does not affect the view.
//
// Any phase on the main thread. Conversions read the transform and Screen at the moment of call.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace hs {

class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    /// Orthographic projection when true, perspective otherwise.
    bool orthographic = false;
    /// Half the visible height in world units (orthographic).
    float orthoSize = 5;
    /// Vertical field of view in degrees (perspective).
    float fov = 60;
    /// Distance of the near and far clip planes from the camera, world units.
    float nearPlane = 0.3f;
    float farPlane = 1000;
    /// Colour the camera clears to before its canvases draw.
    Color clearColor{0.192157f, 0.301961f, 0.47451f, 1};
    /// Cameras draw in ascending depth.
    float depth = 0;
    /// Layers the camera sees (bit per SceneObject::layer); all by default.
    int layerMask = ~0;
    /// The part of the screen the camera draws to, normalised (0..1, origin bottom-left).
    Rect rect{0, 0, 1, 1};

    /// Width over height: from the pixel rect unless set explicitly.
    float aspect() const;
    void set_aspect(float a) {
        aspect_ = a;
        aspectSet_ = true;
    }
    /// Back to the aspect of the pixel rect.
    void ResetAspect() { aspectSet_ = false; }

    /// The camera's rect in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreen(Vector3 world) const;
    /// `screen.z` is the distance in front of the camera at which the point lies.
    Vector3 ScreenToWorld(Vector3 screen) const;
    Vector3 WorldToViewport(Vector3 world) const;
    Vector3 ViewportToWorld(Vector3 viewport) const;
    Vector3 ScreenToViewport(Vector3 screen) const;
    Vector3 ViewportToScreen(Vector3 viewport) const;
    /// Ray from the near plane through a screen point (z ignored).
    Ray RayThroughScreen(Vector3 screen) const;
    Ray RayThroughViewport(Vector3 viewport) const;

    /// World point in the camera's own space (x right, y up, z forward; no scale).
    Vector3 WorldToView(Vector3 world) const;
    Vector3 ViewToWorld(Vector3 local) const;

    /// The enabled camera whose object is tagged or named "MainCamera", else the first enabled
    /// camera, else nullptr.
    static Camera* Primary();
    /// Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& All();
    static int Count() { return static_cast<int>(All().size()); }

    void OnActivate() override;
    void OnDeactivate() override;

    /// Half the visible width and height at unit depth (perspective) or in world units
    /// (orthographic).
    Vector2 HalfExtent() const;

private:
    float aspect_ = 1;
    bool aspectSet_ = false;
};

/// View-volume tests.
struct ViewVolume {
    /// The six planes of the camera's view volume, ordered left, right, bottom, top, near, far,
    /// normals pointing inwards (a point is inside when its distance to every plane is >= 0).
    static std::array<Plane, 6> Planes(const Camera* camera);
    /// True when the box is inside or crosses every plane (may report true for a box just
    /// outside a corner, as is usual for this test).
    static bool Overlaps(const std::array<Plane, 6>& planes, const Bounds& bounds);
};

}  // namespace hs
