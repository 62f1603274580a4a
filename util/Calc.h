// Calc: stateless helpers the game calls from any phase on the main thread — random picks
// (plain, filtered, weighted, by percentage, enumeration values, points), decimal rounding with
// halves to even, angle measurement, moves and rotations, 2D range tests and row layout.
// Angles are degrees. "Standard" angles point along +x at 0 and grow counter-clockwise;
// Angle_U3D and InSectorRange_U3D use the compass convention (0 along +y, clockwise).
// Two random sources: Random (the engine's seedable generator) for RandomEnum and the random
// points, FreshRandom (a fresh draw per call) for Ran and everything built on it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace hs::util {

/// Lists the declared values of an enumeration for Calc::RandomEnum. Specialise it next to the
/// enumeration:  template <> struct EnumValues<Mode> { static constexpr std::array values{Mode::A, Mode::B}; };
template <class E>
struct EnumValues;

struct Calc {
    /// A candidate of a weighted draw and its weight.
    template <class K>
    struct Weight {
        K Key;
        double Value;
        Weight(K key, double value) : Key(std::move(key)), Value(value) {}
    };

    /// Outcome of a weighted draw: on a miss `ok` is false and `key` keeps its default.
    template <class K>
    struct WeightRes {
        bool ok = true;
        K key{};
        double odds = 0;  ///< the reported chance, rounded to 4 decimals
    };

    // ---- random picks ----

    /// a <= result < b, and a when a == b. Throws std::invalid_argument when a > b.
    static int Ran(int a, int b);
    /// Uniform on a 0.01 grid from a to b, b included (draws near the top round up to it).
    static float Ran(float a, float b);
    static double Ran(double a, double b);
    /// True with a chance of `value` percent, judged on a 0.01 grid (RanPro(0) is rarely true).
    static bool RanPro(float value);

    /// A random element, or the default value for an empty list. The list is not changed.
    template <class T>
    static T RanList(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(Ran(0, static_cast<int>(list.size())))];
    }
    /// A random element among those that satisfy `predicate`, or the default value.
    template <class T, class Pred>
    static T RanList(const std::vector<T>& list, Pred predicate) {
        std::vector<T> kept;
        for (const T& e : list)
            if (predicate(e)) kept.push_back(e);
        return RanList(kept);
    }
    /// Draws with RanList and removes the first element equal to the drawn one.
    template <class T>
    static T RanRemoveList(std::vector<T>& list) {
        T picked = RanList(list);
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == picked) {
                list.erase(it);
                break;
            }
        }
        return picked;
    }

    /// Weighted draw. With `absolute` false the weights are percentages (a sum below 100 leaves
    /// the rest as the chance of a miss); with it true the roll spans exactly the sum. The upper
    /// bound of each band belongs to the earlier entry; `odds` always divide by max(sum, 100).
    template <class K>
    static WeightRes<K> RanWeight(const std::vector<Weight<K>>& list,
                                  std::type_identity_t<std::function<void(WeightRes<K>)>> success = {},
                                  std::type_identity_t<std::function<void(WeightRes<K>)>> error = {},
                                  bool absolute = false) {
        double sum = 0;
        for (const auto& w : list) sum += w.Value;
        const double max = sum > 100.0 ? sum : 100.0;
        double roll = Ran(0.0, absolute ? sum : max);
        for (const auto& w : list) {
            if (roll <= w.Value) {
                WeightRes<K> res;
                res.ok = true;
                res.key = w.Key;
                res.odds = round(w.Value / max, 4);
                if (success) success(res);
                return res;
            }
            roll -= w.Value;
        }
        WeightRes<K> miss;
        miss.ok = false;
        miss.odds = round((100.0 - sum) / max, 4);
        if (error) error(miss);
        return miss;
    }

    /// One of the declared values listed by EnumValues<E>, drawn with the engine's generator.
    template <class E>
    static E RandomEnum() {
        const auto& values = EnumValues<E>::values;
        return values[static_cast<size_t>(Random::Range(0, static_cast<int>(values.size())))];
    }

    /// A point in the ellipse around `center` (z kept): a random direction, then a uniform
    /// fraction `ratio` of the way to the edge, so points crowd towards the centre.
    static Vector3 RandomPointInCircle(Vector3 center, float semiMajorAxis, float semiMinorAxis, float& ratio);
    static Vector3 RandomPointInCircle(Vector3 center, float radius, float& ratio);
    /// A point on the surface of the sphere, uniformly spread.
    static Vector3 RandomPointInSphere(Vector3 center, float radius);

    // ---- rounding and angles ----

    /// f rounded to `num` decimals (0..15), halves to even, judged on the binary product f * 10^num
    /// (so 2.675 -> 2.68 but 1.005 -> 1). |f| >= 1e16 comes back unchanged. Throws
    /// std::invalid_argument for `num` outside 0..15.
    static double round(double f, int num);
    /// The unsigned difference of two angles in [0, 360), in [0, 180].
    static float AngleDiff(float a, float b);
    /// Standard convention, (-180, 180], not normalised.
    static double Angle(Vector2 origin, Vector2 target);
    /// Compass convention, (-180, 180].
    static float Angle_U3D(Vector2 origin, Vector2 target);

    // ---- distances, moves and rotations ----

    static float Dis(Vector2 value1, Vector2 value2);
    /// a + dir (normalised) * dis; a direction of length 1e-5 or less leaves a where it is.
    static Vector3 PointDirMove(Vector3 a, Vector3 dir, float dis);
    static Vector2 PointDirMove(Vector2 a, Vector2 dir, float dis);
    /// (ox + cos(angle) * radius, oy + sin(angle) * radius, oz), standard convention.
    static Vector3 GetRoundPoint(Vector3 origin, float radius, float angle);
    /// Counter-clockwise rotation about origin by `angle` degrees, each coordinate rounded to 2 decimals.
    static Vector2 rotate(Vector2 rotatePoint, Vector2 origin, double angle);
    /// pivot + (point - pivot) turned by `rotation`, in the xy plane.
    static Vector2 RotatePoint(Vector2 pivot, Vector2 point, Quaternion rotation);
    /// pivot + (point - pivot) turned by `rotation`, with the result's z set to 0.
    static Vector3 RotatePoint(Vector3 pivot, Vector3 point, Quaternion rotation);

    // ---- range tests ----

    /// Strictly inside: a target exactly on the circle is outside.
    static bool InCircularRange(Vector2 origin, Vector2 target, float radius);
    /// Sector of full opening `sectorAngle` centred on direction `angle` (standard); wraps
    /// around 0/360. A target on the origin is inside, even for radius 0.
    static bool InSectorRange(Vector3 origin, Vector3 target, float radius, float angle, float sectorAngle);
    /// Distance <= Radius and |Angle - skill_Angle| <= sector_Angle / 2, without wrap-around at +-180.
    static bool InSectorRange_(Vector2 origin, Vector2 target, double Radius, double sector_Angle, double skill_Angle);
    /// Compass convention; the angular test uses the full sector_Angle. Logs its figures.
    static bool InSectorRange_U3D(Vector2 origin, Vector2 target, float Radius, float sector_Angle, float skill_Angle);
    /// Rectangle of length `radius` and width `width` that starts at origin and points along
    /// skill_Angle (standard); bounds inclusive, on the target rotated and rounded to 2 decimals.
    static bool InRectRange(Vector2 origin, Vector2 target, float radius, float width, double skill_Angle);

    // ---- row layout ----

    /// Offset of slot `index` among `sum` slots one unit apart, centred on 0.
    static float Sharing(int index, float sum);
    /// callback(i, offset of slot i) for i = 0 .. sum-1.
    static void Sharing(int sum, const std::function<void(int, float)>& callback);
    /// Offset of item i's centre from the centre of a row of items laid side by side with their
    /// widths. Throws std::out_of_range for an index outside the items.
    template <class T, class W>
    static float SharingWidth(std::span<const T> array, int i, W width) {
        if (i < 0 || static_cast<size_t>(i) >= array.size())
            throw std::out_of_range("SharingWidth: index " + std::to_string(i) + " outside " +
                                    std::to_string(array.size()) + " items");
        float before = 0, after = 0;
        for (size_t k = 0; k <= static_cast<size_t>(i); ++k) before += width(array[k]);
        for (size_t k = static_cast<size_t>(i); k < array.size(); ++k) after += width(array[k]);
        return (before - after) * 0.5f;
    }
    template <class T, class W>
    static float SharingWidth(const std::vector<T>& list, int i, W width) {
        return SharingWidth(std::span<const T>(list), i, std::move(width));
    }

    // ---- self checks written to the log ----

    static void test_rotate();
    static void test_InRectRange();
};

}  // namespace hs::util
