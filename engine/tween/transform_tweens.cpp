/*
 * Builds tweens that read and write one property of a Transform: position, scale, Euler angles or
 * a single local axis. The shortcuts wrap a getter and a setter, hand them to the value or punch
 * factory, and pass the resulting core through Finish, which sets duration and owner before
 * registering it. The closures hold the raw Transform pointer, so the owner link is what stops
 * writes once the object is destroyed. A null transform is logged and gets closures that do
 * nothing, so the returned handle can still be chained.
 */
#include "engine/tween/transform_tweens.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/internal/tween_core.h"
#include "engine/tween/internal/value_tweens.h"

namespace hs {

namespace {

// Negative, infinite and NaN durations become 0, which the timeline plays as an instant change. An
// infinite one would never reach its end.
float SafeDuration(float d) { return std::isfinite(d) && d > 0 ? d : 0.0f; }

// A shortcut on a missing transform still yields a handle, one that never writes, so chained
// calls stay valid.
Tween Finish(std::shared_ptr<detail::TweenCore> c, Transform* t, float duration) {
    // Duration and owner must be in place before the core is adopted, because from then on it is
    // among the running tweens.
    c->duration = SafeDuration(duration);
    c->Owner(t);
    return detail::AdoptTween(std::move(c));
}

// Only reports the problem. The value shortcuts ignore the result and rely on Value to handle
// null; Punch uses it to choose its closures.
bool Check(Transform* t, const char* op) {
    if (t) return true;
    Log::Error(std::string(op) + ": no transform");
    return false;
}

float Wrap180(float deg) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough to
    // reach the range above -180 up to 180. 350 becomes -10, -190 becomes 170, and -180 becomes
    // 180, so a half turn always goes the positive way.
    deg = std::fmod(deg, 360.0f);
    if (deg > 180) deg -= 360;
    if (deg <= -180) deg += 360;
    return deg;
}

// Euler angles read back from a rotation lie in [0, 360); heading straight for the given angles
// could swing the long way round.
std::function<void(Vector3&, Vector3&)> RotateAdjust(TurnMode mode) {
    if (mode != TurnMode::Shortest) return {};
    return [](Vector3& start, Vector3& end) {
        // Rewrites the end relative to the start, each axis on its own. From 350 to 10 the
        // difference is -340, which wraps to 20, so the end becomes 370 and the turn covers 20
        // degrees. The end may therefore lie outside 0 to 360.
        end = {start.x + Wrap180(end.x - start.x), start.y + Wrap180(end.y - start.y),
               start.z + Wrap180(end.z - start.z)};
    };
}

// Getter and setter that do nothing for a null transform.
template <class V, class G, class S>
std::shared_ptr<detail::TweenCore> Value(Transform* t, G get, S set, V end, std::function<void(V&, V&)> adjust = {}) {
    // The explicit std::function types select the MakeValueCore overload for V. The adjustment is
    // dropped here, since there is no real start value to correct.
    if (!t) return detail::MakeValueCore(std::function<V()>([] { return V{}; }), std::function<void(V)>([](V) {}), end);
    return detail::MakeValueCore(std::function<V()>([t, get] { return get(t); }),
                                 std::function<void(V)>([t, set](V v) { set(t, v); }), end, std::move(adjust));
}

// The member pointers let the scale, position and angle punches share one body; op is the name
// used in the log.
Tween Punch(Transform* t, const char* op, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3),
            Vector3 punch, float duration, int vibrato, float elasticity) {
    // These defaults remain in use when t is null: the punch then starts from zero and its writes
    // go nowhere.
    std::function<Vector3()> g = [] { return Vector3{}; };
    std::function<void(Vector3)> s = [](Vector3) {};
    if (Check(t, op)) {
        g = [t, get] { return (t->*get)(); };
        s = [t, set](Vector3 v) { (t->*set)(v); };
    }
    return Finish(detail::MakePunchCore(std::move(g), std::move(s), punch, vibrato, elasticity), t, duration);
}

}  // namespace

Tween TweenMove(Transform* t, Vector3 to, float duration) {
    Check(t, "TweenMove");
    return Finish(
        Value<Vector3>(
            t, [](Transform* x) { return x->position(); }, [](Transform* x, Vector3 v) { x->set_position(v); }, to),
        t, duration);
}

Tween TweenLocalMove(Transform* t, Vector3 to, float duration) {
    Check(t, "TweenLocalMove");
    return Finish(Value<Vector3>(
                      t, [](Transform* x) { return x->localPosition(); },
                      [](Transform* x, Vector3 v) { x->set_localPosition(v); }, to),
                  t, duration);
}

Tween TweenLocalX(Transform* t, float to, float duration) {
    Check(t, "TweenLocalX");
    return Finish(Value<float>(
                      t, [](Transform* x) { return x->localPosition().x; },
                      [](Transform* x, float v) {
                          // Reads the whole vector again on each write and changes only x. A
                          // stored copy would overwrite what a simultaneous TweenLocalY or other
                          // code does to the other axes.
                          Vector3 p = x->localPosition();
                          p.x = v;
                          x->set_localPosition(p);
                      },
                      to),
                  t, duration);
}

Tween TweenLocalY(Transform* t, float to, float duration) {
    Check(t, "TweenLocalY");
    return Finish(Value<float>(
                      t, [](Transform* x) { return x->localPosition().y; },
                      [](Transform* x, float v) {
                          // As in TweenLocalX, x and z are taken fresh so that changes made to
                          // them meanwhile survive.
                          Vector3 p = x->localPosition();
                          p.y = v;
                          x->set_localPosition(p);
                      },
                      to),
                  t, duration);
}

Tween TweenScale(Transform* t, Vector3 to, float duration) {
    Check(t, "TweenScale");
    return Finish(
        Value<Vector3>(
            t, [](Transform* x) { return x->localScale(); }, [](Transform* x, Vector3 v) { x->set_localScale(v); }, to),
        t, duration);
}

// The uniform form passes the same factor for each axis, so 2 means an end scale of (2, 2, 2).
Tween TweenScale(Transform* t, float to, float duration) { return TweenScale(t, Vector3{to, to, to}, duration); }

// The start comes from angles(), so under Shortest the end is corrected against the angles the
// transform has when the tween starts up, not those at the time of this call.
Tween TweenTurn(Transform* t, Vector3 euler, float duration, TurnMode mode) {
    Check(t, "TweenTurn");
    return Finish(Value<Vector3>(
                      t, [](Transform* x) { return x->angles(); }, [](Transform* x, Vector3 v) { x->set_angles(v); },
                      euler, RotateAdjust(mode)),
                  t, duration);
}

Tween TweenLocalTurn(Transform* t, Vector3 euler, float duration, TurnMode mode) {
    Check(t, "TweenLocalTurn");
    return Finish(Value<Vector3>(
                      t, [](Transform* x) { return x->localAngles(); },
                      [](Transform* x, Vector3 v) { x->set_localAngles(v); }, euler, RotateAdjust(mode)),
                  t, duration);
}

Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, "PunchScale", &Transform::localScale, &Transform::set_localScale, punch, duration, vibrato,
                 elasticity);
}

Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, "PunchPosition", &Transform::localPosition, &Transform::set_localPosition, punch, duration, vibrato,
                 elasticity);
}

// The punch is added as plain Euler degrees; no shortest-way correction applies, so a component
// above 180 is kept as given.
Tween PunchTurn(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return Punch(t, "PunchTurn", &Transform::localAngles, &Transform::set_localAngles, punch, duration, vibrato,
                 elasticity);
}

// Finds the shortcuts' tweens because Finish made the transform their owner.
int KillTweens(Transform* t, bool complete) { return Tweens::Kill(t, complete); }

}  // namespace hs
