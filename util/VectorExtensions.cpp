/*
 * Measures directions in the xy plane and moves or turns points by them. GetAngle is the base of
 * the angle queries, and AwayMove feeds its result to AngleMove, which ends in DirMove, where the
 * direction is normalised and the distance applied. GetRoundPoint and Rotate do their own
 * trigonometry. Nothing is kept between calls.
 */
#include "util/VectorExtensions.h"

#include <cmath>

#include "engine/core/log.h"
#include "util/Calc.h"
#include "util/FloatExtensions.h"

namespace hs::util {

namespace {
// The float factors the game's angle figures were tuned with; kept as written so that hook
// points and headings land on the same values everywhere.
constexpr float kDeg2Rad = 0.017453292f;
constexpr float kPi = 3.1415927f;
// The float pi widened to double: Rotate calculates in double but from the same rounded pi as the
// float code.
constexpr double kPiOfFloat = 3.1415927410125732;
}  // namespace

Vector3 VectorExtensions::Round(Vector3 value, int num) {
    return {static_cast<float>(Calc::round(value.x, num)), static_cast<float>(Calc::round(value.y, num)), 1.0f};
}

float VectorExtensions::GetAngle(Vector3 origin, Vector3 target, bool DrawRay) {
    const float dx = target.x - origin.x;
    const float dy = target.y - origin.y;
    // atan2 gives -180 to 180 degrees, so a target straight below yields -90, which ToAngle turns
    // into 270.
    const float a = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx))) * 180.0f / kPi;
    if (DrawRay) DebugLines::AddRay(Vector3(origin.x, origin.y, 0), Vector3(dx, dy, 0), Color::red());
    return FloatExtensions::ToAngle(a);
}

int VectorExtensions::GetAngleInt(Vector3 origin, Vector3 target, bool DrawRay) {
    return static_cast<int>(std::floor(GetAngle(origin, target, DrawRay)));
}

float VectorExtensions::GetIncludedAngle(Vector3 origin, Vector3 pointA, Vector3 pointB) {
    // The difference can fall below 0 and needs wrapping again: A at 10 and B at 350 give -340,
    // which becomes 20.
    return FloatExtensions::ToAngle(GetAngle(origin, pointA) - GetAngle(origin, pointB));
}

Vector2 VectorExtensions::ToV2(Vector3 v) { return {v.x, v.y}; }

std::vector<Vector2> VectorExtensions::ToV2(const std::vector<Vector3>& values) {
    std::vector<Vector2> out;
    out.reserve(values.size());
    for (const Vector3& v : values) out.push_back(ToV2(v));
    return out;
}

Vector3 VectorExtensions::ToV3(Vector2 v) { return {v.x, v.y, 0}; }

std::vector<Vector3> VectorExtensions::ToV3(const std::vector<Vector2>& values) {
    std::vector<Vector3> out;
    out.reserve(values.size());
    for (const Vector2& v : values) out.push_back(ToV3(v));
    return out;
}

float VectorExtensions::GetDistance(Vector3 origin, Vector3 target) { return Vector3::Distance(origin, target); }

Vector3 VectorExtensions::GetCenter(Vector3 a, Vector3 b) {
    return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f};
}

Vector2 VectorExtensions::DirMove(Vector2 origin, Vector2 dir, float dis) { return origin + dir.normalized() * dis; }

Vector2 VectorExtensions::AngleMove(Vector2 origin, float angle, float dis) {
    const float rad = angle * kDeg2Rad;
    // The sign of dis cancels out: angle 0 with dis -2 gives the vector (-2, 0), normalised (-1,
    // 0), times -2 is 2 along +x.
    return DirMove(origin, Vector2(std::cos(rad) * dis, std::sin(rad) * dis), dis);
}

Vector2 VectorExtensions::AngleMove(Vector3 origin, float angle, float dis) {
    return AngleMove(Vector2(origin.x, origin.y), angle, dis);
}

Vector2 VectorExtensions::AwayMove(Vector3 self, Vector3 target, float dis) {
    // Measured from target to self, so the push leads away from target. When both coincide,
    // atan2(0, 0) is 0 and self moves along +x.
    return AngleMove(self, GetAngle(target, self), dis);
}

Vector3 VectorExtensions::GetRoundPoint(Vector3 origin, float radius, float angle) {
    const float rad = angle * kDeg2Rad;
    // Unlike AngleMove, a negative radius lands on the opposite side, and z is kept.
    return {origin.x + std::cos(rad) * radius, origin.y + std::sin(rad) * radius, origin.z};
}

Vector2 VectorExtensions::Rotate(Vector2 point, Vector2 origin, float angle) {
    const double rad = static_cast<double>(angle) * kPiOfFloat / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const float dx = point.x - origin.x;
    const float dy = point.y - origin.y;
    return {static_cast<float>(c * dx - s * dy + origin.x), static_cast<float>(s * dx + c * dy + origin.y)};
}

}  // namespace hs::util
