/*
 * Keeps the list of active cameras and converts points between world, view, viewport and screen
 * space. Activation adds a camera to one shared list, deactivation or destruction takes it out,
 * and Primary() searches that list. World points pass through the camera's pose into view space,
 * through HalfExtent() into viewport space, then through pixelRect() into pixels; the inverse
 * conversions undo those steps in reverse order. ViewVolume builds its planes from the same
 * projection fields and tests boxes against them.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"

namespace hs {

namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cams;
    return cams;
}
// Removing a camera that isn't listed changes nothing, so the destructor can run after
// OnDeactivate() has already taken it out.
void Unlist(Camera* c) {
    auto& v = Registry();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
// Depth of a point on or behind the eye plane would divide by zero; keep its sign so a point
// just behind the camera still lands mirrored, as a projective divide does.
float SafeDepth(float z) {
    constexpr float kMin = 1e-7f;
    if (std::fabs(z) >= kMin) return z;
    return z < 0 ? -kMin : kMin;
}
}  // namespace

Camera::Camera() { name_ = "Camera"; }
Camera::~Camera() { Unlist(this); }

void Camera::OnActivate() {
    auto& v = Registry();
    // The search keeps a camera from being listed twice when it is activated while still listed.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void Camera::OnDeactivate() { Unlist(this); }

const std::vector<Camera*>& Camera::All() { return Registry(); }

Camera* Camera::Primary() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isLive() || c->destroyRequested()) continue;
        SceneObject* go = c->sceneObject();
        if (go->tag == "MainCamera" || go->name() == "MainCamera") return c;
        // Remembered as the fallback while the search goes on for a MainCamera later in the list.
        if (!first) first = c;
    }
    return first;
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Edges are clamped, not the size, so a rect that hangs off the screen keeps only its visible
    // part: x 0.75 with width 0.5 on a screen 1920 wide spans 1440 to 1920, 480 pixels.
    float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (aspectSet_) return aspect_;
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Vector2 Camera::HalfExtent() const {
    float halfH = orthographic ? orthoSize : std::tan(fov * 0.5f * math::kDegToRad);
    return {halfH * aspect(), halfH};
}

Vector3 Camera::WorldToView(Vector3 world) const {
    Transform* t = transform();
    return t->rotation().inverse() * (world - t->position());
}
Vector3 Camera::ViewToWorld(Vector3 local) const {
    Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewport(Vector3 world) const {
    Vector3 v = WorldToView(world);
    Vector2 he = HalfExtent();
    if (orthographic) return {0.5f + 0.5f * v.x / he.x, 0.5f + 0.5f * v.y / he.y, v.z};
    float d = SafeDepth(v.z);
    // Only the divisor goes through SafeDepth; the returned z stays the true depth, which
    // ViewportToWorld() needs to get back to the same point.
    return {0.5f + 0.5f * v.x / (d * he.x), 0.5f + 0.5f * v.y / (d * he.y), v.z};
}

Vector3 Camera::ViewportToWorld(Vector3 vp) const {
    Vector2 he = HalfExtent();
    float nx = vp.x * 2.f - 1.f, ny = vp.y * 2.f - 1.f;
    // Perspective offsets grow with depth, undoing the divide in WorldToViewport(). At vp.z = 0
    // every viewport point therefore collapses onto the eye.
    Vector3 local =
        orthographic ? Vector3{nx * he.x, ny * he.y, vp.z} : Vector3{nx * he.x * vp.z, ny * he.y * vp.z, vp.z};
    return ViewToWorld(local);
}

Vector3 Camera::ScreenToViewport(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}
Vector3 Camera::ViewportToScreen(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreen(Vector3 world) const { return ViewportToScreen(WorldToViewport(world)); }
Vector3 Camera::ScreenToWorld(Vector3 screen) const { return ViewportToWorld(ScreenToViewport(screen)); }

Ray Camera::RayThroughViewport(Vector3 vp) const {
    Vector3 origin = ViewportToWorld({vp.x, vp.y, nearPlane});
    if (orthographic) return Ray(origin, transform()->forward());
    // Perspective rays fan out from the eye, so the direction runs from there to the near-plane
    // point; a nearPlane of 0 would leave a zero vector.
    return Ray(origin, origin - transform()->position());
}
Ray Camera::RayThroughScreen(Vector3 screen) const { return RayThroughViewport(ScreenToViewport(screen)); }

std::array<Plane, 6> ViewVolume::Planes(const Camera* cam) {
    // Built in the camera's space, where the volume is symmetric about the z axis, then moved
    // into the world by the camera's pose.
    float hw, hh;
    if (cam->orthographic) {
        hh = cam->orthoSize;
        hw = hh * cam->aspect();
    } else {
        hh = std::tan(cam->fov * 0.5f * math::kDegToRad);
        hw = hh * cam->aspect();
    }
    struct Local {
        Vector3 normal, point;
    };
    std::array<Local, 6> local;
    if (cam->orthographic) {
        local[0] = {{1, 0, 0}, {-hw, 0, 0}};
        local[1] = {{-1, 0, 0}, {hw, 0, 0}};
        local[2] = {{0, 1, 0}, {0, -hh, 0}};
        local[3] = {{0, -1, 0}, {0, hh, 0}};
    } else {
        // Side planes pass through the eye; (1, 0, hw) is normal to the edge ray (-hw, y, 1).
        local[0] = {{1, 0, hw}, {0, 0, 0}};
        local[1] = {{-1, 0, hw}, {0, 0, 0}};
        local[2] = {{0, 1, hh}, {0, 0, 0}};
        local[3] = {{0, -1, hh}, {0, 0, 0}};
    }
    local[4] = {{0, 0, 1}, {0, 0, cam->nearPlane}};
    local[5] = {{0, 0, -1}, {0, 0, cam->farPlane}};

    Transform* t = cam->transform();
    Quaternion q = t->rotation();
    Vector3 eye = t->position();
    std::array<Plane, 6> out;
    // Normals are directions and only rotate; the points also shift with the eye.
    for (size_t i = 0; i < 6; ++i) out[i] = Plane(q * local[i].normal, eye + q * local[i].point);
    return out;
}

bool ViewVolume::Overlaps(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const Plane& p : planes) {
        // The box corner farthest along the normal; if even it is outside, the whole box is.
        float r = b.halfSize.x * std::fabs(p.normal.x) + b.halfSize.y * std::fabs(p.normal.y) +
            b.halfSize.z * std::fabs(p.normal.z);
        // With r = 2, a centre at distance -1 still reaches inside (-1 + 2 = 1), while one at -3
        // gives -1 and rejects the box.
        if (p.SignedDistance(b.center) + r < 0) return false;
    }
    return true;
}

}  // namespace hs
