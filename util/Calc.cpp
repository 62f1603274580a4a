/*
 * Supplies stateless random draws, rounding, plane geometry, range tests and row offsets. The
 * fractional Ran overloads and rotate() pass their results through round(), so RanPro's roll and
 * InRectRange's bounds are judged on a grid of two decimals. The sector tests compare distance
 * before angle, and each measures the angle in its own convention, so a direction meant for one
 * can't be handed unchanged to another with a different convention.
 */
#include "util/Calc.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "util/VectorExtensions.h"
#include "util/detail/FloatText.h"

namespace hs::util {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr float kPiF = 3.1415927f;
constexpr double kPow10[16] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Picks the even one of two neighbouring whole numbers. Testing `lower` is enough, as the other
// neighbour has the opposite parity; fmod gives -1 for negative odd values, which also selects
// `upper`.
double Even(double lower, double upper) { return std::fmod(lower, 2.0) == 0.0 ? lower : upper; }
}  // namespace

// ---- random picks ----

int Calc::Ran(int a, int b) { return FreshRandom::Between(a, b); }

float Calc::Ran(float a, float b) {
    const double u = FreshRandom::Unit();
    // Bounds given in reverse don't throw here, unlike in the integer overload: the draw just runs
    // downwards from a to b.
    return static_cast<float>(round(u * static_cast<double>(b - a) + a, 2));
}

double Calc::Ran(double a, double b) { return round((b - a) * FreshRandom::Unit() + a, 2); }

bool Calc::RanPro(float value) { return Ran(0.0f, 100.0f) <= value; }

Vector3 Calc::RandomPointInCircle(Vector3 center, float semiMajorAxis, float semiMinorAxis, float& ratio) {
    const float theta = Random::Unit() * kPiF * 2;
    // With unequal axes theta is the ellipse's parameter, not the true bearing of the edge point.
    const Vector3 edge(center.x + std::cos(theta) * semiMajorAxis, center.y + std::sin(theta) * semiMinorAxis,
                       center.z);
    const float u = Random::Unit();
    ratio = u;
    return Vector3::Lerp(center, edge, u);
}

Vector3 Calc::RandomPointInCircle(Vector3 center, float radius, float& ratio) {
    return RandomPointInCircle(center, radius, radius, ratio);
}

Vector3 Calc::RandomPointInSphere(Vector3 center, float radius) {
    const float u1 = Random::Unit();
    const float u2 = Random::Unit();
    const float theta = 2 * u1 * kPiF;
    // Taking acos of a value uniform in -1..1 makes the height along z uniform, which spreads
    // points evenly by area. A uniform phi would crowd them at the poles.
    const float phi = std::acos(2 * u2 - 1);
    return center + Vector3(std::cos(theta) * std::sin(phi), std::sin(theta) * std::sin(phi), std::cos(phi)) * radius;
}

// ---- rounding and angles ----

double Calc::round(double f, int num) {
    // num indexes kPow10 below, so this check also keeps the lookup inside its 16 entries.
    if (num < 0 || num > 15)
        throw std::invalid_argument("Calc::round: decimals must be 0..15, got " + std::to_string(num));
    // Doubles this large have no fractional part, and scaling the largest ones would overflow to
    // infinity.
    if (std::fabs(f) >= 1e16) return f;
    const double p = kPow10[num];
    const double s = f * p;
    double r;
    if (s >= 0) {
        const double fl = std::floor(s);
        // An exact half goes to the even neighbour: 0.125 at 2 decimals gives 12.5, then 12 and
        // 0.12, while 0.375 gives 37.5, then 38 and 0.38.
        r = (s - fl == 0.5) ? Even(fl, fl + 1) : std::floor(s + 0.5);
    } else {
        const double ip = std::trunc(s);
        // Mirrors the branch above with trunc, so the neighbour nearer zero is tested first: -12.5
        // gives -12 and -37.5 gives -38.
        r = (s - ip == -0.5) ? Even(ip, ip - 1) : std::ceil(s - 0.5);
    }
    return r / p;
}

float Calc::AngleDiff(float a, float b) {
    // Measures the turn both ways and keeps the shorter: 350 and 10 give 340 and 20, so 20. Adding
    // 360 keeps the dividend positive for inputs in range, as fmod keeps its sign.
    return std::min(std::fmod(a - b + 360.0f, 360.0f), std::fmod(b - a + 360.0f, 360.0f));
}

double Calc::Angle(Vector2 origin, Vector2 target) {
    return std::atan2(static_cast<double>(target.y - origin.y), static_cast<double>(target.x - origin.x)) * 180.0 / kPi;
}

float Calc::Angle_U3D(Vector2 origin, Vector2 target) {
    // Passing x before y to atan2 swaps the axes, so a target along +x gives 90 and one along +y
    // gives 0.
    return static_cast<float>(
        std::atan2(static_cast<double>(target.x - origin.x), static_cast<double>(target.y - origin.y)) * 180.0 / kPi);
}

// ---- distances, moves and rotations ----

float Calc::Dis(Vector2 value1, Vector2 value2) {
    const double dx = value1.x - value2.x;
    const double dy = value1.y - value2.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

Vector3 Calc::PointDirMove(Vector3 a, Vector3 dir, float dis) { return a + dir.normalized() * dis; }

Vector2 Calc::PointDirMove(Vector2 a, Vector2 dir, float dis) { return a + dir.normalized() * dis; }

Vector3 Calc::GetRoundPoint(Vector3 origin, float radius, float angle) {
    return VectorExtensions::GetRoundPoint(origin, radius, angle);
}

Vector2 Calc::rotate(Vector2 rotatePoint, Vector2 origin, double angle) {
    const double rad = angle * kPi / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const float dx = rotatePoint.x - origin.x;
    const float dy = rotatePoint.y - origin.y;
    return {static_cast<float>(round(c * dx - s * dy + origin.x, 2)),
            static_cast<float>(round(s * dx + c * dy + origin.y, 2))};
}

Vector2 Calc::RotatePoint(Vector2 pivot, Vector2 point, Quaternion rotation) {
    const Vector3 r = rotation * Vector3(point.x - pivot.x, point.y - pivot.y, 0);
    return {pivot.x + r.x, pivot.y + r.y};
}

Vector3 Calc::RotatePoint(Vector3 pivot, Vector3 point, Quaternion rotation) {
    const Vector3 r = rotation * (point - pivot);
    return {pivot.x + r.x, pivot.y + r.y, 0};
}

// ---- range tests ----

bool Calc::InCircularRange(Vector2 origin, Vector2 target, float radius) {
    return Vector2::Distance(origin, target) < radius;
}

bool Calc::InSectorRange(Vector3 origin, Vector3 target, float radius, float angle, float sectorAngle) {
    // Must precede the radius test, which would reject this target at radius 0. The z difference
    // counts here, but the distance below is measured in the xy plane.
    if ((target - origin).lengthSquared() < 1e-10f) return true;
    if (!(Vector2::Distance(origin, target) < radius)) return false;
    return AngleDiff(VectorExtensions::GetAngle(origin, target), angle) <= sectorAngle * 0.5f;
}

bool Calc::InSectorRange_(Vector2 origin, Vector2 target, double Radius, double sector_Angle, double skill_Angle) {
    if (!(Vector2::Distance(origin, target) <= Radius)) return false;
    return std::fabs(Angle(origin, target) - skill_Angle) <= sector_Angle * 0.5;
}

bool Calc::InSectorRange_U3D(Vector2 origin, Vector2 target, float Radius, float sector_Angle, float skill_Angle) {
    if (!(Vector2::Distance(origin, target) <= Radius)) return false;
    const float a = Angle_U3D(origin, target);
    // Folds the difference into 0..180 so the sector works across the wrap: skill_Angle 270
    // against a bearing of -80 gives 350, then 10.
    float d = std::fmod(std::fabs(skill_Angle - a), 360.0f);
    if (d > 180.0f) d = 360.0f - d;
    using util_detail::FloatText;
    Log::Info(FloatText(a) + "," + FloatText(d) + "," + FloatText(sector_Angle));
    return d <= sector_Angle;
}

bool Calc::InRectRange(Vector2 origin, Vector2 target, float radius, float width, double skill_Angle) {
    // Turning the target back by skill_Angle lays the rectangle along +x, leaving plain bounds to
    // compare. For target (35, 35), origin (0, 0) and 40 degrees, p is about (49.31, 4.31), inside
    // length 50 and half width 20.
    const Vector2 p = rotate(target, origin, -skill_Angle);
    const float half = width * 0.5f;
    return origin.x <= p.x && p.x <= origin.x + radius && origin.y - half <= p.y && p.y <= origin.y + half;
}

// ---- row layout ----

float Calc::Sharing(int index, float sum) { return index - (sum - 1) * 0.5f; }

void Calc::Sharing(int sum, const std::function<void(int, float)>& callback) {
    if (!callback) return;
    // Four slots get -1.5, -0.5, 0.5 and 1.5; a sum of zero or less makes no calls.
    for (int i = 0; i < sum; ++i) callback(i, Sharing(i, static_cast<float>(sum)));
}

// ---- self checks ----

void Calc::test_rotate() {
    const Vector2 a(0, 100), b(0, 0);
    const double angle = 45;
    // The logged result should be (-70.71, 70.71), a counter-clockwise eighth of a turn.
    const Vector2 c = rotate(a, b, angle);
    using util_detail::FloatText;
    Log::Info("a(" + FloatText(a.x) + "," + FloatText(a.y) + ")绕着原点b(" + FloatText(b.x) + "," + FloatText(b.y) +
              ")旋转" + FloatText(angle) + "度,得到c(" + FloatText(c.x) + "," + FloatText(c.y) + ")");
}

void Calc::test_InRectRange() {
    // Logs on success alone, so a missing line means the test returned false.
    if (InRectRange(Vector2(0, 0), Vector2(35, 35), 50, 40, 40)) Log::Info("在范围内");
}

}  // namespace hs::util
