// The appliers: what a tween writes at a point of its timeline. A value tween interpolates between
// start and end values; a punch adds a decaying swing to where the value started.
#include <algorithm>
#include <cmath>

#include "engine/tween/internal/tween_core.h"
#include "engine/tween/internal/value_tweens.h"

namespace hs::detail {

namespace {

// Works for a T that offers +, - and scaling by a float. Startup or MakeFrom must settle start_,
// end_ and change_ before Move uses them.
template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> g, std::function<void(T)> s, T end, std::function<void(T&, T&)> adjust)
        : get_(std::move(g)), set_(std::move(s)), end_(end), adjust_(std::move(adjust)) {}

    bool MakeFrom() override {
        if (started) return true;
        const T current = get_();
        // With a current value of 2 and end_ 10, the tween runs from 10 to 2 and change_ is -8;
        // with relative set it runs from 12 to 2.
        start_ = relative ? current + end_ : end_;
        end_ = current;
        change_ = end_ - start_;
        // Tells Startup to keep these ends; with relative set it would otherwise add start_ to
        // end_ once more.
        fixedStart_ = true;
        if (!TargetGone()) set_(start_);
        return true;
    }

protected:
    void Startup() override {
        if (!fixedStart_) {
            // Read here and not in the constructor, so changes made to the value before the start
            // are respected. A relative end of 5 on a value of 3 becomes 8.
            start_ = get_();
            if (relative) end_ = start_ + end_;
            // adjust_ gets both absolute ends and may change them, so it runs after the relative
            // step and before change_ is computed.
            if (adjust_) adjust_(start_, end_);
        }
        change_ = end_ - start_;
    }

    void Move(float /*fromU*/, float toU, int loopIndex, MoveMode /*mode*/) override {
        // The ends are written as stored, not recomputed, so a finished tween sits exactly on them.
        T v = toU >= 1 ? end_ : toU <= 0 ? start_ : start_ + change_ * Evaluate(ease, toU, easeParams);
        // Each earlier loop shifts the range by one full change: from 0 to 10, halfway through
        // loop index 2 on a linear curve, 5 + 20 gives 25.
        if (loopType == LoopMode::Accumulate && loopIndex > 0) v = v + change_ * static_cast<float>(loopIndex);
        set_(v);
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    // With relative set, end_ holds an offset until Startup or MakeFrom turns it into a value.
    T start_{}, end_{}, change_{};
    bool fixedStart_ = false;
    std::function<void(T&, T&)> adjust_;
};

// Swings around the value read in Startup. The loop index plays no part in Move, so repeated loops
// do not drift away from it.
class PunchTween final : public TweenCore {
public:
    PunchTween(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 punch, int vibrato, float elasticity)
        : get_(std::move(g)),
          set_(std::move(s)),
          punch_(punch),
          vibrato_(vibrato),
          elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {}

protected:
    void Startup() override {
        start_ = get_();
        // vibrato_ counts swings per unit of duration: 10 over 0.5 gives 5. The minimum is 2
        // because with 1 there is no key point between the two zeros, and PunchShape would return
        // 0 throughout.
        swings_ = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration));
    }

    void Move(float /*fromU*/, float toU, int /*loopIndex*/, MoveMode /*mode*/) override {
        // Both ends skip the curve, so the value returns exactly to start_.
        if (toU <= 0 || toU >= 1) {
            set_(start_);
            return;
        }
        set_(start_ + punch_ * PunchShape(Evaluate(ease, toU, easeParams), swings_, elasticity_));
    }

private:
    std::function<Vector3()> get_;
    std::function<void(Vector3)> set_;
    Vector3 punch_, start_;
    int vibrato_;
    float elasticity_;
    int swings_ = 2;
};

}  // namespace

float PunchShape(float u, int swings, float elasticity) {
    // Written as !(u > 0) so that NaN also gives 0. An eased u outside 0 to 1 lands on the rest
    // value too.
    if (!(u > 0) || u >= 1) return 0;
    // Key points at i / swings: 0, then peaks of falling height alternating in sign (the opposite
    // ones scaled by elasticity), then 0 again; eased in and out between them like a spring.
    auto key = [&](int i) -> float {
        if (i <= 0 || i >= swings) return 0;
        // With 4 swings and elasticity 0.5 the key points are 0, 1, -1/3, 1/3 and 0.
        const float height = static_cast<float>(swings - i) / static_cast<float>(swings - 1);
        return (i & 1) ? height : -height * elasticity;
    };
    const float x = u * static_cast<float>(swings);
    // Rounding can lift x to swings when u is just below 1; the cap keeps i on the last segment.
    const int i = std::min(static_cast<int>(x), swings - 1);
    const float f = x - static_cast<float>(i);
    const float s = 0.5f - 0.5f * std::cos(f * 3.14159265358979f);
    // In the example above, u = 0.375 gives x = 1.5, i = 1 and s = 0.5, so the result lies halfway
    // between 1 and -1/3, at 1/3.
    return key(i) + (key(i + 1) - key(i)) * s;
}

// The concrete classes are local to this file, so callers work through TweenCore. adjust may be
// empty; Startup tests it before the call.
std::shared_ptr<TweenCore> MakeValueCore(std::function<float()> g, std::function<void(float)> s, float end,
                                         std::function<void(float&, float&)> adjust) {
    return std::make_shared<ValueTween<float>>(std::move(g), std::move(s), end, std::move(adjust));
}
std::shared_ptr<TweenCore> MakeValueCore(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end,
                                         std::function<void(Vector2&, Vector2&)> adjust) {
    return std::make_shared<ValueTween<Vector2>>(std::move(g), std::move(s), end, std::move(adjust));
}
std::shared_ptr<TweenCore> MakeValueCore(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end,
                                         std::function<void(Vector3&, Vector3&)> adjust) {
    return std::make_shared<ValueTween<Vector3>>(std::move(g), std::move(s), end, std::move(adjust));
}
std::shared_ptr<TweenCore> MakeValueCore(std::function<Color()> g, std::function<void(Color)> s, Color end,
                                         std::function<void(Color&, Color&)> adjust) {
    return std::make_shared<ValueTween<Color>>(std::move(g), std::move(s), end, std::move(adjust));
}
std::shared_ptr<TweenCore> MakePunchCore(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 punch,
                                         int vibrato, float elasticity) {
    return std::make_shared<PunchTween>(std::move(g), std::move(s), punch, vibrato, elasticity);
}

}  // namespace hs::detail
