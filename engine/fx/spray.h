// Spray: a particle emitter drawn as part of the interface. Particles are born at a steady rate
// and in bursts, fly with a start speed inside a cone, fall under a constant acceleration, fade
// from a start to an end colour and grow or shrink from a start to an end size, and die when
// their lifetime is spent. All of one spray's particles are one mesh part (one texture), so they
// reach the draw list as one batch.
//
// A spray is a Graphic: it lives under a canvas like any image and draws in that canvas's space,
// under its camera for camera and world canvases, in screen pixels for overlay ones. Lengths
// are units of the particles' space (see SpraySpace): the root canvas's units in World space,
// the spray's own rectangle's in Local space. Times are seconds, angles degrees.
//
// It advances in its OnFrame by the frame's game time (Time::delta), so a time scale of 0 holds
// it where it is; `unscaledTime` moves it on real time instead. Given the same seed, the same
// calls and the same frames give the same particles. Main thread only; the settings may be
// changed in any phase and are read at the next emission or frame.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/ui/graphic.h"

namespace hs {

/// A closed interval a value is drawn from uniformly; min == max gives that one value.
struct ValueRange {
    float min = 0;
    float max = 0;
    constexpr ValueRange() = default;
    constexpr ValueRange(float v) : min(v), max(v) {}  // NOLINT: a single value is a range of one
    constexpr ValueRange(float lo, float hi) : min(lo), max(hi) {}
};

/// Where particles live once born.
enum class SpraySpace {
    /// In the space of the root canvas above the spray (the world, without one): particles
    /// already born stay where they are when the spray moves or turns, and gravity points along
    /// the canvas's own axes.
    World,
    /// In the spray's own space: the whole cloud moves, turns and scales with the spray.
    Local,
};

/// What a spray emits and how its particles move and look.
struct SprayDef {
    /// Particles born per second while playing; 0 for bursts only.
    float rate = 10;
    /// Particles born at once when playing starts (Play, and the first frame with playOnStart).
    int burst = 0;
    /// Seconds the spray keeps emitting at `rate` after Play; 0 or less: until Stop.
    float duration = 0;
    /// Seconds each particle lives.
    ValueRange lifetime{1};
    /// Start speed, canvas units per second.
    ValueRange speed{100};
    /// Direction of the cone's axis, degrees anticlockwise from the spray's +x (90 is up).
    float angle = 90;
    /// Full width of the cone, degrees: 0 fires along `angle` only, 360 in every direction.
    float spread = 30;
    /// Acceleration, canvas units per second squared, along the axes of the particles' space
    /// ({0, -400} falls down the canvas in World space).
    Vector2 gravity{0, 0};
    /// Share of the speed lost per second (0: none; 2 slows a particle to a third in a second).
    float damping = 0;
    /// Size of the rectangle, centred on the spray's pivot, that particles are born in, canvas
    /// units; {0, 0} is a point.
    Vector2 area{0, 0};
    /// Side of a particle's square at birth and at death, canvas units; each particle draws its
    /// own from each range.
    ValueRange startSize{16};
    ValueRange endSize{16};
    /// Colour at birth and at death (multiplied by the graphic's colour, tint and group alpha).
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    /// How colour and size move from start to end over a particle's life.
    Ease colorCurve = Ease::Linear;
    Ease sizeCurve = Ease::Linear;
    /// Angle of a particle's square at birth, degrees, and its turn rate, degrees per second.
    ValueRange startRotation{0};
    ValueRange spin{0};
    SpraySpace space = SpraySpace::World;
    /// Live particles at most; births beyond it are dropped (they still count as emitted).
    int maxParticles = 1000;
    /// Starts playing on the first frame.
    bool playOnStart = true;
    /// Advances on real time (Time::realDelta) instead of game time.
    bool unscaledTime = false;
    /// Seed of this spray's generator; 0 takes one from the engine's fresh generators
    /// (FreshRandom) at its first birth: varied in play, repeated in a seeded run, and the
    /// shared generator's sequence (Random) is left alone.
    uint32_t seed = 0;
    /// Destroys the spray's object once it emits no more (stopped, its duration over, or a
    /// burst with no rate) and its last particle died.
    bool destroyWhenDone = false;
};

class Spray : public Graphic {
public:
    /// One live particle, in the spray's space (see SprayDef::space).
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;   ///< seconds since birth
        float life = 1;  ///< seconds it lives
        float size0 = 16, size1 = 16;
        float rotation = 0;  ///< degrees
        float spin = 0;      ///< degrees per second
    };

    Spray();

    SprayDef def;
    /// Picture of one particle; none draws plain squares. Spray::Dot() is a soft round one.
    std::shared_ptr<Sprite> sprite;

    /// Starts emitting: the burst of `def.burst` now, then `def.rate` per second for
    /// `def.duration`. Restarts the duration when already playing.
    void Play();
    /// Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    /// Births `count` particles now, playing or not.
    void Burst(int count);
    /// Removes every live particle.
    void Clear() { particles_.clear(); }
    /// Reseeds the generator: the following births repeat those after any other Reseed(seed).
    void Reseed(uint32_t seed);

    bool playing() const { return playing_; }
    int liveCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Particles born since the last Play (dropped ones included).
    int64_t emitted() const { return emitted_; }
    /// A particle's colour and side at its age, as it is drawn (before the graphic's colour).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    /// Moves time on by `seconds`: ages and moves particles, removes the dead, emits. The frame
    /// calls it; tests and benchmarks may call it directly. Nothing happens for 0 or less.
    void Advance(float seconds);

    /// A shared soft round dot, made by code on first use.
    static std::shared_ptr<Sprite> Dot();

    void Populate(UiMesh& mesh, Color multiplier) override;
    void OnStart() override;
    void OnFrame() override;

private:
    /// The affine map from the spray's local space into the particles' space, as the image of
    /// the origin and of the two unit steps.
    struct Map {
        Vector2 origin{0, 0}, x{1, 0}, y{0, 1};
        Vector2 operator()(Vector2 p) const { return origin + x * p.x + y * p.y; }
        Vector2 Dir(Vector2 d) const { return x * d.x + y * d.y; }
        Map Inverse() const;
    };
    Map LocalToSpace() const;
    /// Births `count` particles aged from `oldest` to `youngest` seconds, evenly between.
    void Spawn(int count, float oldest, float youngest, const Map& map);
    void Move(Particle& p, float dt) const;
    float Draw(ValueRange r);
    void SeedIfNeeded();

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool everPlayed_ = false;
    double emitClock_ = 0;  // seconds of emission since Play
    int64_t rateEmitted_ = 0;
    int64_t emitted_ = 0;
};

}  // namespace hs
