// Value types shared by the whole engine: vectors, colours, rectangles, quaternions and the
// handful of float helpers every module needs. Plain data, no state; safe from any phase.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

namespace hs {

// Arithmetic works component by component and checks nothing: a division by zero gives infinity or
// NaN, as usual for floats.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float lengthSquared() const { return x * x + y * y; }
    /// Unit vector, or zero when the length is 1e-5 or less.
    Vector2 normalized() const {
        float m = length();
        // The threshold keeps a near-zero length from being divided by, so callers must expect a
        // zero vector back.
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).length(); }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Unclamped, unlike Lerp(): t = 1.5 from (0, 0) to (10, 0) gives (15, 0), beyond b.
    static constexpr Vector2 Mix(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D and 3D mix freely in 2D code
    // Drops z silently, so a Vector3 passed where a Vector2 is taken, as in Rect::Contains(), is
    // tested in x and y alone.
    constexpr operator Vector2() const { return {x, y}; }   // NOLINT
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float lengthSquared() const { return x * x + y * y + z * z; }
    Vector3 normalized() const {
        float m = length();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).length(); }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and swapping them flips the sign: Cross(right(), up()) is
    // forward(), (0, 0, 1).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    static constexpr Vector3 Mix(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

/// RGBA colour, four floats in 0..1.
struct Color {
    // Alpha starts at 1, so a default Color is opaque black, unlike transparent().
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Channel by channel, alpha included, and not clamped; a factor of white() changes nothing.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color transparent() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    /// From 0xRRGGBB (alpha 1) or, with hasAlpha, 0xRRGGBBAA.
    static constexpr Color FromHex(uint32_t v, bool hasAlpha = false) {
        // With alpha, red sits in the top eight bits: 0xFF000080 gives r = 1, g = b = 0 and a =
        // 128/255, about 0.502.
        if (hasAlpha)
            return {((v >> 24) & 255) / 255.f, ((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f};
        // Without alpha the top eight bits are ignored: 0xFF8000 gives r = 1, g = 0.502, b = 0.
        return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, 1};
    }
};

/// Axis-aligned rectangle: position is the minimum corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float minX() const { return x; }
    constexpr float minY() const { return y; }
    constexpr float maxX() const { return x + width; }
    constexpr float maxY() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Minimum edges count as inside, maximum edges do not, so adjoining rectangles do not both
    // claim a point on their shared edge: with x = 0 and width = 10, 0 is in and 10 is out.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY(); }
    constexpr bool operator==(const Rect&) const = default;
};

/// Axis-aligned box in 3D: centre and half-size.
struct Bounds {
    // Half the size is stored, while the constructor and size() use the full size: Bounds({0, 0,
    // 0}, {4, 2, 2}) spans x from -2 to 2.
    Vector3 center, halfSize;
    constexpr Bounds() = default;
    /// From centre and full size.
    constexpr Bounds(Vector3 c, Vector3 size) : center(c), halfSize(size * 0.5f) {}
    constexpr Vector3 size() const { return halfSize * 2.f; }
    constexpr Vector3 min() const { return center - halfSize; }
    constexpr Vector3 max() const { return center + halfSize; }
    constexpr bool Contains(Vector3 p) const {
        // Both faces count as inside, unlike the maximum edges in Rect::Contains().
        return p.x >= center.x - halfSize.x && p.x <= center.x + halfSize.x && p.y >= center.y - halfSize.y &&
            p.y <= center.y + halfSize.y && p.z >= center.z - halfSize.z && p.z <= center.z + halfSize.z;
    }
    constexpr bool operator==(const Bounds&) const = default;
};

/// Half-line from origin along a unit direction.
struct Ray {
    Vector3 origin, direction;
    constexpr Ray() = default;
    // Normalizing makes At() measure real distance. A direction of length 1e-5 or less becomes
    // zero, and At() then stays at the origin.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    constexpr Vector3 At(float distance) const { return origin + direction * distance; }
};

/// Plane of points p with Dot(normal, p) + distance == 0; the normal is a unit vector and
/// points to the positive side.
struct Plane {
    Vector3 normal{0, 0, 1};
    float distance = 0;
    constexpr Plane() = default;
    // Only n is normalized: d is taken as it stands for the unit normal, so n = (0, 2, 0) with d =
    // -4 is the plane y = 4.
    Plane(Vector3 n, float d) : normal(n.normalized()), distance(d) {}
    /// The plane with normal `n` through `point`.
    Plane(Vector3 n, Vector3 point) : normal(n.normalized()), distance(-Vector3::Dot(normal, point)) {}
    float SignedDistance(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
    bool IsAbove(Vector3 p) const { return SignedDistance(p) > 0; }
    /// Distance along the ray to the plane; false when the ray is parallel to it or the plane lies
    /// behind the origin (enter then holds the signed distance, 0 when parallel).
    bool Intersect(const Ray& ray, float& enter) const {
        float vdot = Vector3::Dot(ray.direction, normal);
        // Putting At(enter) into the plane equation gives enter * vdot = ndot. From (0, 5, 0)
        // straight down to the plane y = 0, vdot is -1, ndot is -5 and enter is 5.
        float ndot = -Vector3::Dot(ray.origin, normal) - distance;
        // A ray this close to parallel counts as a miss, even when it lies in the plane; this also
        // keeps the division below away from zero.
        if (std::fabs(vdot) < 1e-6f) {
            enter = 0;
            return false;
        }
        enter = ndot / vdot;
        // An origin exactly on the plane gives 0 and so counts as a miss.
        return enter > 0;
    }
};

/// Rotation as a unit quaternion. Angles in degrees; Euler angles apply z first, then x, then y.
struct Quaternion {
    // The default is the identity. Turning a vector and inverse() rely on unit length, which no
    // method here restores.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion FromAxisAngle(float degrees, Vector3 axis);
    static Quaternion FromEuler(float xDeg, float yDeg, float zDeg);
    static Quaternion FromEuler(Vector3 e) { return FromEuler(e.x, e.y, e.z); }
    /// Euler angles in degrees, each in [0, 360).
    Vector3 ToEuler() const;
    // a * b turns by b first, then by a, so the order of the factors matters.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    /// `v` turned by this rotation.
    Vector3 operator*(Vector3 v) const {
        // Same result as q * v * inverse(q) with fewer multiplications, for a unit q. For 90
        // degrees about z and v = (1, 0, 0): u = (0, 0, 0.7071), t = (0, 1.4142, 0), v + t * w =
        // (1, 1, 0), Cross(u, t) = (-1, 0, 0), and the sum is (0, 1, 0).
        const Vector3 u{x, y, z};
        const Vector3 t = Vector3::Cross(u, v) * 2.f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Negating the axis part alone inverts a unit quaternion; another length would also need a
    // division by its square.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    // q and -q are the same rotation but compare unequal here.
    bool operator==(const Quaternion&) const = default;
};

namespace math {
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.f;
inline constexpr float kRadToDeg = 180.f / kPi;
inline constexpr float kTinyFloat = 1.401298e-45f;
// lo must not exceed hi, as std::clamp requires.
inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float Mix(float a, float b, float t) { return a + (b - a) * t; }
// Inverse of Lerp(), also for a > b: Unlerp(20, 10, 15) is 0.5. Equal ends give 0 in place of a
// division by zero.
inline float Unlerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
inline bool NearlyEqual(float a, float b) {
    // The tolerance grows with the larger operand: near 1000 it is 0.001. The tiny floor keeps it
    // above zero, so 0 equals 0 under the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kTinyFloat * 8);
}
// floor() makes negatives wrap upwards: Wrap(-1, 5) is -1 + 5 = 4. length must be positive;
// rounding can make the result equal to length.
inline float Wrap(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
inline float StepTowards(float cur, float target, float maxDelta) {
    // Returns target itself once within reach, so repeated steps end exactly on it: 0 towards 10
    // by 3 goes 3, 6, 9, 10.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
/// Critically damped smoothing towards target; velocity is carried by the caller.
float SmoothApproach(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
}  // namespace math

std::ostream& operator<<(std::ostream& os, Vector2 v);
// Without this overload a Vector3 would convert to Vector2 and print without its z.
std::ostream& operator<<(std::ostream& os, Vector3 v);
std::ostream& operator<<(std::ostream& os, Color c);
std::ostream& operator<<(std::ostream& os, Rect r);

}  // namespace hs
