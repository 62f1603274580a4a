/*
 * Builds quaternions from an axis and angle or from Euler degrees, turns them back into degrees,
 * eases a float towards a target and prints the value types. Euler input becomes one quaternion
 * per axis, multiplied in an order the reverse conversion relies on. Nothing is kept between
 * calls; the easing speed lives with the caller.
 */
#include "engine/core/math.h"

namespace hs {

Quaternion Quaternion::FromAxisAngle(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    float h = degrees * math::kDegToRad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::FromEuler(float xDeg, float yDeg, float zDeg) {
    // Applied z first, then x, then y (q = qy * qx * qz). A turn of exactly +0 degrees is the
    // identity to the last bit, so the 2D case (about z alone) skips its sine and cosine.
    auto about = [](float deg, Vector3 axis) {
        // -0 == 0 holds, so the sign bit is tested too: -0 takes the full path, whose sine keeps
        // the minus sign.
        return deg == 0 && !std::signbit(deg) ? identity() : FromAxisAngle(deg, axis);
    };
    Quaternion qx = about(xDeg, {1, 0, 0});
    Quaternion qy = about(yDeg, {0, 1, 0});
    Quaternion qz = FromAxisAngle(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    // fmod keeps the sign, so -90 arrives here as -90 and becomes 270.
    if (a < 0) a += 360.f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above; this brings it
    // back to 0.
    if (a >= 360.f) a -= 360.f;
    return a;
}

Vector3 Quaternion::ToEuler() const {
    // Inverse of FromEuler() for the y-x-z composition.
    float sinx = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would give NaN.
    sinx = std::clamp(sinx, -1.f, 1.f);
    float ex, ey, ez;
    if (std::fabs(sinx) > 0.9999f) {
        ex = std::copysign(90.f, sinx);
        ey = std::atan2(2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z)) * math::kRadToDeg;
        ez = 0;
        if (sinx < 0) ey = -ey;
    } else {
        ex = std::asin(sinx) * math::kRadToDeg;
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y)) * math::kRadToDeg;
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z)) * math::kRadToDeg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

float math::SmoothApproach(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                           float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float xx = omega * deltaTime;
    // Approximates e^-xx: for xx = 1 it gives 0.3683 against 0.3679.
    float exp = 1.f / (1.f + xx + 0.48f * xx * xx + 0.235f * xx * xx * xx);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the gap to maxSpeed * smoothTime limits the speed; the working target moves with
    // it, while original keeps the caller's.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True when the step reached or passed the caller's target, from either side, so the result
    // stops there.
    if ((original - current > 0.f) == (out > original)) {
        out = original;
        velocity = (out - original) / deltaTime;
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, Vector2 v) { return os << "(" << v.x << ", " << v.y << ")"; }
std::ostream& operator<<(std::ostream& os, Vector3 v) { return os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
std::ostream& operator<<(std::ostream& os, Color c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
std::ostream& operator<<(std::ostream& os, Rect r) {
    return os << "(x:" << r.x << ", y:" << r.y << ", width:" << r.width << ", height:" << r.height << ")";
}

}  // namespace hs
