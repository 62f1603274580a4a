// EditorDrawExtensions: outlines of shapes as debug lines, to show ranges and bounds while a
// developer works (visible through the debug overlay, F3). The colour and the lifetime are
// whatever the caller set in `color` and `duration` beforehand. Points are 3D; angles are
// degrees, 0 along +x, counter-clockwise. Main thread.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace hs::util {

struct EditorDrawExtensions {
    static inline hs::Color color = hs::Color::white();
    /// Seconds the lines stay (0: this frame).
    static inline float duration = 0;

    /// A closed outline through the points (the last joins the first).
    static void DrawPoints(const std::vector<hs::Vector3>& points);
    static void DrawPoints(const hs::Vector3* points, int count);
    /// 36 points at 0, 10, ... 350 degrees, at z = center.z.
    static void DrawCircular(hs::Vector3 center, float radius);
    /// center, then 37 points on the arc sectorDir ± sectorAngle / 2, closed; and the radius
    /// along sectorDir.
    static void DrawSector(hs::Vector3 center, float sectorAngle, float sectorDir, float radius);
    /// The width × height rectangle on center turned by angel degrees about it, at z = 0.
    static void DrawRect(hs::Vector3 center, float width, float height, float angel);
    /// A band 2 × radius wide along the path, at z = 0.
    static void DrawTrajectory(hs::Vector3 startPoint, hs::Vector3 endPoint, float radius);
    /// The area a square of half-side radius sweeps moving from start to end, at z = 0.
    static void DrawMobileCollision(hs::Vector3 startPoint, hs::Vector3 endPoint, float radius);

    /// The outlines' points, for the drawing above and for tests.
    static std::vector<hs::Vector3> CircularPoints(hs::Vector3 center, float radius);
    static std::vector<hs::Vector3> SectorPoints(hs::Vector3 center, float sectorAngle, float sectorDir, float radius);
    static std::vector<hs::Vector3> RectPoints(hs::Vector3 center, float width, float height, float angel);
    static std::vector<hs::Vector3> TrajectoryPoints(hs::Vector3 startPoint, hs::Vector3 endPoint, float radius);
    static std::vector<hs::Vector3> MobileCollisionPoints(hs::Vector3 startPoint, hs::Vector3 endPoint, float radius);
};

}  // namespace hs::util
