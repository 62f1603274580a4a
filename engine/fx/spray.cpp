#include "engine/fx/spray.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"

namespace hs {

namespace {

// The coordinates, in the plane spanned by (sx, sy) at so, of a world point (or of a world step
// when `point` is false), by the 2 × 2 normal equations; false when the axes are degenerate.
bool InPlane(Vector3 so, Vector3 sx, Vector3 sy, Vector3 w, bool point, Vector2& out) {
    const float a = Vector3::Dot(sx, sx), b = Vector3::Dot(sx, sy), d = Vector3::Dot(sy, sy);
    const float det = a * d - b * b;
    if (!(std::fabs(det) > 1e-20f)) return false;
    const Vector3 v = point ? w - so : w;
    const float px = Vector3::Dot(sx, v), py = Vector3::Dot(sy, v);
    out = {(d * px - b * py) / det, (a * py - b * px) / det};
    return true;
}

}  // namespace

Spray::Spray() { hitTarget = false; }

Spray::Map Spray::Map::Inverse() const {
    const float det = x.x * y.y - y.x * x.y;
    if (!(std::fabs(det) > 1e-20f)) return {};  // a flattened spray: draw as if unmapped
    Map m;
    m.x = {y.y / det, -x.y / det};
    m.y = {-y.x / det, x.x / det};
    m.origin = -(m.x * origin.x + m.y * origin.y);
    return m;
}

Spray::Map Spray::LocalToSpace() const {
    if (def.space == SpraySpace::Local) return {};
    Vector3 eo, ex, ey;
    transform()->WorldBasis(eo, ex, ey);
    Vector3 so{}, sx{1, 0, 0}, sy{0, 1, 0};
    if (Canvas* c = canvas()) c->root()->transform()->WorldBasis(so, sx, sy);
    Map m;
    if (!InPlane(so, sx, sy, eo, true, m.origin) || !InPlane(so, sx, sy, ex, false, m.x) ||
        !InPlane(so, sx, sy, ey, false, m.y))
        return {};
    return m;
}

void Spray::SeedIfNeeded() {
    if (seeded_) return;
    uint32_t s = def.seed;
    // From the fresh generators, not the shared one: an effect must not shift the sequence the
    // game's own draws see, and a seeded run (FreshRandom::SetSeed) still repeats itself.
    if (s == 0) s = static_cast<uint32_t>(FreshRandom::Between(1, std::numeric_limits<int>::max()));
    Reseed(s);
}

void Spray::Reseed(uint32_t seed) {
    rng_.seed(seed);
    seeded_ = true;
}

// Its own conversion rather than a library distribution, whose output may differ between
// standard libraries: the same seed gives the same particles everywhere.
float Spray::Draw(ValueRange r) {
    const float u = static_cast<float>(static_cast<double>(rng_()) / 4294967295.0);
    return r.min + (r.max - r.min) * u;
}

void Spray::Spawn(int count, float oldest, float youngest, const Map& map) {
    // A burst's particles share one moment (both ages 0); the rate's particles of one frame were
    // born at even moments within it, so a stream looks the same at any frame rate.
    if (count <= 0) return;
    SeedIfNeeded();
    emitted_ += count;
    const int born = std::min(count, std::max(0, def.maxParticles - liveCount()));
    for (int i = 0; i < born; ++i) {
        Particle p;
        // Every particle draws in this order, so a seed fixes them all.
        p.life = std::max(0.f, Draw(def.lifetime));
        const float speed = Draw(def.speed);
        const float deg = def.angle + (Draw(ValueRange{0, 1}) - 0.5f) * def.spread;
        const float ax = Draw(ValueRange{-0.5f, 0.5f}), ay = Draw(ValueRange{-0.5f, 0.5f});
        p.size0 = Draw(def.startSize);
        p.size1 = Draw(def.endSize);
        p.rotation = Draw(def.startRotation);
        p.spin = Draw(def.spin);
        const float rad = deg * math::kDegToRad;
        p.position = map(Vector2{ax * def.area.x, ay * def.area.y});
        p.velocity = map.Dir({std::cos(rad), std::sin(rad)}).normalized() * speed;
        const float age =
            count > 1 ? math::Mix(oldest, youngest, static_cast<float>(i) / static_cast<float>(count - 1)) : youngest;
        if (age >= p.life) continue;
        if (age > 0) Move(p, age);
        particles_.push_back(p);
    }
}

void Spray::Move(Particle& p, float dt) const {
    // Exact for a constant acceleration, so the path does not depend on the frame rate; the
    // damping after it is the usual per-step approximation.
    p.age += dt;
    p.position += (p.velocity + def.gravity * (0.5f * dt)) * dt;
    p.velocity += def.gravity * dt;
    if (def.damping > 0) p.velocity *= 1.f / (1.f + def.damping * dt);
    p.rotation += p.spin * dt;
}

void Spray::Play() {
    playing_ = true;
    everPlayed_ = true;
    emitClock_ = 0;
    rateEmitted_ = 0;
    emitted_ = 0;
    if (def.burst > 0) Spawn(def.burst, 0, 0, LocalToSpace());
}

void Spray::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void Spray::Burst(int count) {
    if (count > 0) Spawn(count, 0, 0, LocalToSpace());
}

void Spray::Advance(float dt) {
    if (!(dt > 0)) return;
    size_t n = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        if (p.age + dt >= p.life) continue;
        Move(p, dt);
        particles_[n++] = p;
    }
    particles_.resize(n);

    if (playing_) {
        emitClock_ += dt;
        double until = emitClock_;
        if (def.duration > 0 && until >= def.duration) {
            until = def.duration;
            playing_ = false;
        }
        if (def.rate > 0) {
            // Births at 1/rate, 2/rate, ... after Play; a whisker of slack so that a sum of float
            // frame times landing just short of a whole count still gets it.
            const auto due = static_cast<int64_t>(std::floor(static_cast<double>(def.rate) * until + 1e-6));
            if (due > rateEmitted_) {
                const double oldest = emitClock_ - static_cast<double>(rateEmitted_ + 1) / def.rate;
                const double youngest = emitClock_ - static_cast<double>(due) / def.rate;
                const int count =
                    static_cast<int>(std::min<int64_t>(due - rateEmitted_, std::numeric_limits<int>::max()));
                rateEmitted_ = due;
                Spawn(count, static_cast<float>(std::max(0.0, oldest)), static_cast<float>(std::max(0.0, youngest)),
                      LocalToSpace());
            }
        }
    }

    // Done: nothing more to come (stopped, or a burst with no rate) and nothing left alive.
    const bool more = playing_ && def.rate > 0;
    if (def.destroyWhenDone && !more && particles_.empty() && emitted_ > 0 && !destroyRequested())
        Destroy(sceneObject());
}

Color Spray::ColorOf(const Particle& p) const {
    const float t = p.life > 0 ? std::min(1.f, p.age / p.life) : 1.f;
    return Color::Lerp(def.startColor, def.endColor, Evaluate(def.colorCurve, t));
}

float Spray::SizeOf(const Particle& p) const {
    const float t = p.life > 0 ? std::min(1.f, p.age / p.life) : 1.f;
    return math::Mix(p.size0, p.size1, Evaluate(def.sizeCurve, t));
}

void Spray::Populate(UiMesh& mesh, Color multiplier) {
    if (particles_.empty()) return;
    const Color tint = color * multiplier;
    const std::shared_ptr<Texture> tex = sprite ? sprite->texture : nullptr;
    Vector2 uvBL{0, 1}, uvTR{1, 0};
    if (tex && tex->width() > 0 && tex->height() > 0) {
        const Rect r = sprite->rect;
        const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
        uvBL = {r.minX() / w, 1.f - r.minY() / h};
        uvTR = {r.maxX() / w, 1.f - r.maxY() / h};
    }
    const Map toLocal = def.space == SpraySpace::Local ? Map{} : LocalToSpace().Inverse();
    UiMesh::Part& part = mesh.PartFor(tex);
    const size_t n = particles_.size();
    const size_t v0 = part.vertices.size(), i0 = part.indices.size();
    part.vertices.resize(v0 + 4 * n);
    part.indices.resize(i0 + 6 * n);
    UiVertex* v = part.vertices.data() + v0;
    int* idx = part.indices.data() + i0;
    int base = static_cast<int>(v0);
    for (const Particle& p : particles_) {
        const float half = SizeOf(p) * 0.5f;
        const Color c = ColorOf(p) * tint;
        const Vector2 centre = toLocal(p.position);
        Vector2 ax{half, 0}, ay{0, half};
        if (p.rotation != 0) {
            const float rad = p.rotation * math::kDegToRad, cs = std::cos(rad), sn = std::sin(rad);
            ax = {cs * half, sn * half};
            ay = {-sn * half, cs * half};
        }
        ax = toLocal.Dir(ax);
        ay = toLocal.Dir(ay);
        // Corners top-left, top-right, bottom-right, bottom-left, as every quad of the mesh.
        *v++ = {centre - ax + ay, {uvBL.x, uvTR.y}, c};
        *v++ = {centre + ax + ay, {uvTR.x, uvTR.y}, c};
        *v++ = {centre + ax - ay, {uvTR.x, uvBL.y}, c};
        *v++ = {centre - ax - ay, {uvBL.x, uvBL.y}, c};
        for (int i : {0, 1, 2, 0, 2, 3}) *idx++ = base + i;
        base += 4;
    }
}

void Spray::OnStart() {
    if (def.playOnStart && !everPlayed_) Play();
}

void Spray::OnFrame() {
    Graphic::OnFrame();
    Advance(def.unscaledTime ? Time::realDelta : Time::delta);
}

std::shared_ptr<Sprite> Spray::Dot() {
    static std::shared_ptr<Sprite> dot = [] {
        constexpr int kSide = 32;
        auto tex = std::make_shared<Texture>(kSide, kSide, "spray-dot", [](std::vector<uint32_t>& px) {
            px.resize(kSide * kSide);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    const float dx = (x + 0.5f) / kSide * 2 - 1, dy = (y + 0.5f) / kSide * 2 - 1;
                    const float r = std::sqrt(dx * dx + dy * dy);
                    // Solid in the middle, a soft rim over the outer third.
                    const float a = math::Clamp01((1.f - r) * 3.f);
                    const auto alpha = static_cast<uint32_t>(std::lround(a * a * (3 - 2 * a) * 255));
                    px[y * kSide + x] = (alpha << 24) | 0x00FFFFFFu;
                }
        });
        return Sprite::Create(tex, "spray-dot");
    }();
    return dot;
}

}  // namespace hs
