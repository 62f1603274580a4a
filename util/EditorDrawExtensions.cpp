/*
 * Computes the corner points of each shape in separate functions and draws them as debug lines.
 * Each Draw call except DrawPoints first builds a point list, then passes it to DrawPoints, which
 * joins neighbours and closes the loop. All lines take the shared static color and duration at the
 * moment they are added, so set both before drawing.
 */
#include "util/EditorDrawExtensions.h"

#include <cmath>

#include "engine/core/log.h"
#include "util/VectorExtensions.h"

using namespace hs;
using namespace hs::util;

namespace {
constexpr float kDeg = 0.017453292f;
Vector3 Dir(float deg) { return {std::cos(deg * kDeg), std::sin(deg * kDeg), 0}; }
}  // namespace

// The modulo joins the last point back to the first; with count 0 the loop body, and so the modulo
// by zero, is never reached.
void EditorDrawExtensions::DrawPoints(const Vector3* points, int count) {
    for (int i = 0; i < count; ++i) DebugLines::Add(points[i], points[(i + 1) % count], color, duration);
}

void EditorDrawExtensions::DrawPoints(const std::vector<Vector3>& points) {
    DrawPoints(points.data(), static_cast<int>(points.size()));
}

std::vector<Vector3> EditorDrawExtensions::CircularPoints(Vector3 center, float radius) {
    std::vector<Vector3> p;
    // Stops at 350 degrees because DrawPoints adds the closing edge; a point at 360 would repeat
    // the first.
    for (int i = 0; i < 36; ++i) {
        const Vector3 d = Dir(i * 10.f);
        p.push_back({center.x + d.x * radius, center.y + d.y * radius, center.z});
    }
    return p;
}

void EditorDrawExtensions::DrawCircular(Vector3 center, float radius) { DrawPoints(CircularPoints(center, radius)); }

std::vector<Vector3> EditorDrawExtensions::SectorPoints(Vector3 center, float sectorAngle, float sectorDir,
                                                        float radius) {
    // Starting at the center gives both straight sides: the first edge runs out to the arc and the
    // closing edge returns from it.
    std::vector<Vector3> p{center};
    // For sectorAngle 90 and sectorDir 0, from is -45 and stepAngle 2.5, so i = 36 lands on +45.
    // That is why the loop includes 36.
    const float from = sectorDir - sectorAngle / 2, stepAngle = sectorAngle / 36;
    for (int i = 0; i <= 36; ++i) {
        const Vector3 d = Dir(from + stepAngle * i);
        p.push_back({center.x + d.x * radius, center.y + d.y * radius, center.z});
    }
    return p;
}

void EditorDrawExtensions::DrawSector(Vector3 center, float sectorAngle, float sectorDir, float radius) {
    DrawPoints(SectorPoints(center, sectorAngle, sectorDir, radius));
    DebugLines::Add(center, center + Dir(sectorDir) * radius, color, duration);
}

std::vector<Vector3> EditorDrawExtensions::RectPoints(Vector3 center, float width, float height, float angel) {
    const float x0 = center.x - width / 2, x1 = center.x + width / 2;
    const float y0 = center.y - height / 2, y1 = center.y + height / 2;
    const Vector2 c{center.x, center.y};
    // Listed in order around the rectangle, so that joining neighbours never draws a diagonal.
    const Vector2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::vector<Vector3> p;
    for (const Vector2& k : corners) {
        const Vector2 r = VectorExtensions::Rotate(k, c, angel);
        p.push_back({r.x, r.y, 0});
    }
    return p;
}

void EditorDrawExtensions::DrawRect(Vector3 center, float width, float height, float angel) {
    DrawPoints(RectPoints(center, width, height, angel));
}

std::vector<Vector3> EditorDrawExtensions::TrajectoryPoints(Vector3 s, Vector3 e, float radius) {
    const float a = VectorExtensions::GetAngle(s, e);
    const Vector3 p = Dir(a + 90) * radius, q = Dir(a - 90) * radius;
    auto flat = [](Vector3 v) { return Vector3{v.x, v.y, 0}; };
    // Along one side from s to e, then back along the other; swapping the last two would cross the
    // outline.
    return {flat(s + p), flat(e + p), flat(e + q), flat(s + q)};
}

void EditorDrawExtensions::DrawTrajectory(Vector3 startPoint, Vector3 endPoint, float radius) {
    DrawPoints(TrajectoryPoints(startPoint, endPoint, radius));
}

std::vector<Vector3> EditorDrawExtensions::MobileCollisionPoints(Vector3 s, Vector3 e, float radius) {
    const float a = VectorExtensions::GetAngle(s, e);
    // Half the diagonal of a square with half-side radius: radius 1 gives about 1.414, which at 45
    // degrees is 1 along each axis.
    const float r = std::sqrt(2 * radius * radius);
    auto flat = [](Vector3 v) { return Vector3{v.x, v.y, 0}; };
    return {flat(s + Dir(a + 45) * r), flat(s + Dir(a - 45) * r), flat(e + Dir(a + 225) * r),
            flat(e + Dir(a + 135) * r)};
}

void EditorDrawExtensions::DrawMobileCollision(Vector3 startPoint, Vector3 endPoint, float radius) {
    DrawPoints(MobileCollisionPoints(startPoint, endPoint, radius));
}
