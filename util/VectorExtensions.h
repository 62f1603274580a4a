// VectorExtensions: conversions, angles, moves and rotations of vectors. Stateless; any phase on
// the main thread. Angles are degrees in the standard convention (0 along +x, growing
// counter-clockwise towards +y); GetAngle and its relatives give them normalised to [0, 360).
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace hs::util {

struct VectorExtensions {
    /// (round(x, num), round(y, num), 1): the z of the result is always 1.
    static Vector3 Round(Vector3 value, int num);

    /// Direction from origin to target in [0, 360). With DrawRay a red debug ray shows it.
    static float GetAngle(Vector3 origin, Vector3 target, bool DrawRay = false);
    /// floor(GetAngle), 0 to 359.
    static int GetAngleInt(Vector3 origin, Vector3 target, bool DrawRay = false);
    /// Counter-clockwise turn from direction B to direction A, in [0, 360).
    static float GetIncludedAngle(Vector3 origin, Vector3 pointA, Vector3 pointB);

    static Vector2 ToV2(Vector3 v);
    static std::vector<Vector2> ToV2(const std::vector<Vector3>& values);
    static Vector3 ToV3(Vector2 v);
    static std::vector<Vector3> ToV3(const std::vector<Vector2>& values);

    static float GetDistance(Vector3 origin, Vector3 target);
    static Vector3 GetCenter(Vector3 pointA, Vector3 pointB);

    /// origin + dir (normalised) * dis; a direction of length 1e-5 or less leaves origin.
    static Vector2 DirMove(Vector2 origin, Vector2 dir, float dis);
    /// The point `dis` away from origin in direction `angle`. The direction is normalised after
    /// being scaled by `dis`, so a negative distance moves as far forward as a positive one, and
    /// a distance of length 1e-5 or less stays at origin.
    static Vector2 AngleMove(Vector3 origin, float angle, float dis);
    static Vector2 AngleMove(Vector2 origin, float angle, float dis);
    /// self pushed `dis` further away from target along the line through both.
    static Vector2 AwayMove(Vector3 self, Vector3 target, float dis);
    static Vector3 GetRoundPoint(Vector3 origin, float radius, float angle);
    /// Counter-clockwise rotation of point about origin by `angle` degrees, unrounded.
    static Vector2 Rotate(Vector2 point, Vector2 origin, float angle);
};

}  // namespace hs::util
