// The particle spray: how many particles live over time (rate, burst, duration, lifetime, cap),
// their colour and size over life as drawn, a held clock, repeatable seeds, world and local
// space, and one batch through the interface draw pass into a software frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/fx/spray.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/software_frame.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace hs;

namespace {

constexpr float kDt = 1.0f / 64;  // exact in binary, so frame sums land on whole seconds

class SprayTest : public hs::testing::UiTest {
protected:
    /// A spray at the centre of an overlay canvas (canvas units are screen pixels).
    Spray* MakeSpray(const SprayDef& def, Transform* parent = nullptr) {
        if (!parent) parent = MakeCanvas()->transform();
        auto* go = Element(parent, "Spray", {0, 0}, {0, 0});
        auto* s = go->Add<Spray>();
        s->def = def;
        return s;
    }
    /// Still particles that live long: what is counted is births.
    static SprayDef Still() {
        SprayDef d;
        d.speed = 0;
        d.lifetime = 100;
        d.seed = 1;
        return d;
    }
    const DrawList& DrawFrame(float dt = kDt) {
        DrawList::Current().Clear();
        Engine::Frame(dt);
        return DrawList::Current();
    }
    static Vector2 Centre(const DrawBatch& b, size_t quad) {
        Vector2 c{};
        for (int i = 0; i < 4; ++i) c += b.vertices[quad * 4 + i].position * 0.25f;
        return c;
    }
};

TEST_F(SprayTest, CountsFollowRateBurstDurationLifetimeAndCap) {
    struct Case {
        const char* what;
        float rate;
        int burst;
        float duration, lifetime, seconds;
        int maxParticles;
        int live;
        int64_t emitted;
        bool playing;
    } cases[] = {
        {"rate alone, one per 1/10 s", 10, 0, 0, 100, 1, 1000, 10, 10, true},
        {"rate after 2.5 s", 10, 0, 0, 100, 2.5f, 1000, 25, 25, true},
        {"burst at the start, then the rate", 10, 5, 0, 100, 1, 1000, 15, 15, true},
        {"burst only", 0, 7, 0, 100, 3, 1000, 7, 7, true},
        {"duration ends the stream", 10, 0, 1, 100, 3, 1000, 10, 10, false},
        {"steady state: births of the last 0.52 s", 20, 0, 0, 0.52f, 2, 1000, 11, 40, true},
        {"lifetime over: all gone", 0, 8, 0, 0.5f, 0.5f, 1000, 0, 8, true},
        {"cap drops births but counts them", 0, 20, 0, 100, 0.1f, 12, 12, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        SprayDef d = Still();
        d.rate = c.rate;
        d.burst = c.burst;
        d.duration = c.duration;
        d.lifetime = c.lifetime;
        d.maxParticles = c.maxParticles;
        Spray* s = MakeSpray(d);
        Frames(static_cast<int>(std::lround(c.seconds / kDt)), kDt);
        EXPECT_EQ(s->liveCount(), c.live);
        EXPECT_EQ(s->emitted(), c.emitted);
        EXPECT_EQ(s->playing(), c.playing);
    }
}

TEST_F(SprayTest, StreamIsTheSameAtAnyFrameRate) {
    // Births fall at their own moments inside a frame, so a coarse and a fine clock agree on the
    // particles' ages and places, not only their number.
    SprayDef d;
    d.rate = 30;
    d.lifetime = 5;
    d.speed = 100;
    d.spread = 0;
    d.gravity = {0, -200};
    d.seed = 9;
    Spray* coarse = MakeSpray(d);
    Spray* fine = MakeSpray(d);
    coarse->Play();
    fine->Play();
    for (int i = 0; i < 4; ++i) coarse->Advance(0.25f);
    for (int i = 0; i < 64; ++i) fine->Advance(1.0f / 64);
    ASSERT_EQ(coarse->liveCount(), 30);
    ASSERT_EQ(fine->liveCount(), 30);
    for (int i = 0; i < 30; ++i) {
        EXPECT_NEAR(coarse->particles()[i].age, fine->particles()[i].age, 1e-4f) << i;
        EXPECT_NEAR(coarse->particles()[i].position.y, fine->particles()[i].position.y, 1e-2f) << i;
    }
}

TEST_F(SprayTest, ColourAndSizeOverLifeAsDrawn) {
    struct Case {
        Ease colorCurve, sizeCurve;
        float at;
        Color color;
        float side;
    } cases[] = {
        {Ease::Linear, Ease::Linear, 0, {1, 0, 0, 1}, 10},
        {Ease::Linear, Ease::Linear, 0.25f, {0.75f, 0, 0.25f, 0.75f}, 15},
        {Ease::Linear, Ease::OutQuad, 0.5f, {0.5f, 0, 0.5f, 0.5f}, 25},    // OutQuad(0.5) = 0.75
        {Ease::InQuad, Ease::Linear, 0.5f, {0.75f, 0, 0.25f, 0.75f}, 20},  // InQuad(0.5) = 0.25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "at " << c.at);
        Engine::Reset();
        SprayDef d = Still();
        d.lifetime = 1;
        d.rate = 0;
        d.playOnStart = false;
        d.startColor = {1, 0, 0, 1};
        d.endColor = {0, 0, 1, 0};
        d.startSize = 10;
        d.endSize = 30;
        d.colorCurve = c.colorCurve;
        d.sizeCurve = c.sizeCurve;
        Spray* s = MakeSpray(d);
        s->color = {1, 1, 1, 1};
        s->Burst(1);
        s->Advance(c.at);
        const DrawList& dl = DrawFrame(0);  // a frame of no time: draws what is there
        ASSERT_EQ(dl.batches().size(), 1u);
        const DrawBatch& b = dl.batches()[0];
        ASSERT_EQ(b.vertices.size(), 4u);
        const Color got = b.vertices[0].color;
        EXPECT_NEAR(got.r, c.color.r, 1e-4f);
        EXPECT_NEAR(got.b, c.color.b, 1e-4f);
        EXPECT_NEAR(got.a, c.color.a, 1e-4f);
        EXPECT_NEAR(b.vertices[1].position.x - b.vertices[0].position.x, c.side, 1e-3f);
        EXPECT_NEAR(b.vertices[3].position.y - b.vertices[0].position.y, c.side, 1e-3f);  // y down
    }
}

TEST_F(SprayTest, HeldClockHoldsItAndRealTimeOnesGoOn) {
    SprayDef d;
    d.rate = 20;
    d.lifetime = 0.5f;
    d.speed = 100;
    d.seed = 3;
    Spray* held = MakeSpray(d);
    d.unscaledTime = true;
    Spray* real = MakeSpray(d);
    Frames(20, kDt);
    const auto before = held->particles();
    const int64_t born = held->emitted(), realBorn = real->emitted();
    ASSERT_GT(before.size(), 0u);
    Time::scale = 0;
    Frames(64, kDt);  // a second of paused game time: longer than any particle lives
    ASSERT_EQ(held->particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(held->particles()[i].position, before[i].position) << i;
        EXPECT_EQ(held->particles()[i].age, before[i].age) << i;
    }
    EXPECT_EQ(held->emitted(), born);
    EXPECT_EQ(real->emitted(), realBorn + 20);
    Time::scale = 1;
    Frames(64, kDt);
    EXPECT_EQ(held->emitted(), born + 20);
}

TEST_F(SprayTest, SameSeedSameParticles) {
    SprayDef d;
    d.rate = 50;
    d.burst = 10;
    d.lifetime = {0.5f, 1.5f};
    d.speed = {50, 200};
    d.spread = 360;
    d.area = {40, 20};
    d.startSize = {4, 12};
    d.spin = {-90, 90};
    d.seed = 42;
    auto run = [&](uint32_t seed) {
        Engine::Reset();
        SprayDef e = d;
        e.seed = seed;
        Spray* s = MakeSpray(e);
        Frames(90, kDt);
        return s->particles();
    };
    auto same = [](const std::vector<Spray::Particle>& a, const std::vector<Spray::Particle>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!(a[i].position == b[i].position) || a[i].life != b[i].life || a[i].size0 != b[i].size0 ||
                a[i].rotation != b[i].rotation)
                return false;
        return true;
    };
    const auto a = run(42), b = run(42), c = run(43);
    ASSERT_GT(a.size(), 30u);
    EXPECT_TRUE(same(a, b));
    EXPECT_FALSE(same(a, c));

    // Seed 0 takes its seed from the fresh generators: a seeded run repeats itself, and the
    // shared generator's sequence is not touched.
    auto fromFresh = [&](uint64_t fresh) {
        FreshRandom::SetSeed(fresh);
        Random::Seed(1);
        auto particles = run(0);
        const int next = Random::Range(0, 1 << 30);
        Random::Seed(1);
        EXPECT_EQ(next, Random::Range(0, 1 << 30));
        return particles;
    };
    EXPECT_TRUE(same(fromFresh(5), fromFresh(5)));
    EXPECT_FALSE(same(fromFresh(5), fromFresh(6)));
}

TEST_F(SprayTest, WorldParticlesStayBehindLocalOnesFollow) {
    SprayDef d = Still();
    d.rate = 0;
    d.playOnStart = false;
    d.startSize = 10;
    d.endSize = 10;
    Canvas* canvas = MakeCanvas();
    Spray* world = MakeSpray(d, canvas->transform());
    d.space = SpraySpace::Local;
    Spray* local = MakeSpray(d, canvas->transform());
    world->Burst(1);
    local->Burst(1);
    for (Spray* s : {world, local}) s->uiRect()->set_offset({100, 50});
    const DrawList& dl = DrawFrame(0);
    ASSERT_EQ(dl.batches().size(), 1u);  // both untextured and adjacent: one batch
    const DrawBatch& b = dl.batches()[0];
    ASSERT_EQ(b.vertices.size(), 8u);
    // The screen is 800 × 600; the sprays were born at its centre and moved by (100, 50).
    EXPECT_NEAR(Centre(b, 0).x, 400, 1e-3f);
    EXPECT_NEAR(Centre(b, 0).y, 300, 1e-3f);
    EXPECT_NEAR(Centre(b, 1).x, 500, 1e-3f);
    EXPECT_NEAR(Centre(b, 1).y, 250, 1e-3f);
}

TEST_F(SprayTest, DirectionTurnsWithTheSprayGravityKeepsToTheCanvas) {
    SprayDef d;
    d.rate = 0;
    d.playOnStart = false;
    d.lifetime = 10;
    d.speed = 100;
    d.spread = 0;
    d.angle = 90;  // the spray's own up
    d.gravity = {0, -50};
    d.seed = 1;
    Canvas* canvas = MakeCanvas();
    Spray* world = MakeSpray(d, canvas->transform());
    d.space = SpraySpace::Local;
    Spray* local = MakeSpray(d, canvas->transform());
    for (Spray* s : {world, local}) {
        s->transform()->set_localRotation(Quaternion::FromEuler(0, 0, 90));  // its up is the canvas's left
        s->Burst(1);
    }
    const Vector2 wv = world->particles()[0].velocity;
    EXPECT_NEAR(wv.x, -100, 1e-3f);
    EXPECT_NEAR(wv.y, 0, 1e-3f);
    world->Advance(1);
    local->Advance(1);
    // World: gravity pulls down the canvas. Local: down the spray, which is the canvas's right.
    EXPECT_NEAR(world->particles()[0].velocity.x, -100, 1e-3f);
    EXPECT_NEAR(world->particles()[0].velocity.y, -50, 1e-3f);
    EXPECT_NEAR(local->particles()[0].velocity.x, 0, 1e-3f);
    EXPECT_NEAR(local->particles()[0].velocity.y, 50, 1e-3f);
    const DrawList& dl = DrawFrame(0);
    ASSERT_EQ(dl.batches().size(), 1u);
    // Both flew 100 along the spray's up (canvas left) and fell 25 along their own down.
    const Vector2 w = Centre(dl.batches()[0], 0), l = Centre(dl.batches()[0], 1);
    EXPECT_NEAR(w.x, 300, 1e-2f);
    EXPECT_NEAR(w.y, 325, 1e-2f);  // 25 lower on a y-down screen
    EXPECT_NEAR(l.x, 325, 1e-2f);  // the spray's down is the canvas's right
    EXPECT_NEAR(l.y, 300, 1e-2f);
}

TEST_F(SprayTest, DrawsAsOneBatchUnderACameraAndInASoftwareFrame) {
    auto* camGo = SceneObject::Create("MainCamera");
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->orthoSize = 5;  // 600 px for 10 units: 60 px per unit
    camGo->transform()->set_position({0, 0, -10});
    Canvas* canvas = MakeCanvas(CanvasMode::World);
    canvas->camera = hs::Ref(cam);
    canvas->transform()->set_position({0, 0, 0});
    canvas->transform()->set_localScale({0.01f, 0.01f, 0.01f});  // 100 canvas units per world unit
    SprayDef d = Still();
    d.rate = 0;
    d.playOnStart = false;
    d.startSize = 100;  // one world unit, 60 px
    d.endSize = 100;
    d.startColor = {1, 0.5f, 0, 1};
    d.endColor = d.startColor;
    d.area = {400, 400};
    Spray* s = MakeSpray(d, canvas->transform());
    s->sprite = Spray::Dot();
    s->Burst(50);
    const DrawList& dl = DrawFrame(0);
    ASSERT_EQ(dl.batches().size(), 1u);
    const DrawBatch& b = dl.batches()[0];
    EXPECT_EQ(b.texture, Spray::Dot()->texture);
    EXPECT_EQ(b.vertices.size(), 200u);
    EXPECT_EQ(b.indices.size(), 300u);
    for (size_t q = 0; q < 50; ++q) {
        const Vector2 c = Centre(b, q), p = s->particles()[q].position;
        EXPECT_NEAR(b.vertices[q * 4 + 1].position.x - b.vertices[q * 4].position.x, 60, 1e-2f);
        EXPECT_NEAR(c.x, 400 + p.x * 0.6f, 1e-2f);
        EXPECT_NEAR(c.y, 300 - p.y * 0.6f, 1e-2f);
    }

    // The software renderer (the headless backend's screenshots) shows the dot's solid middle.
    std::string err;
    const auto px = RenderDrawListToPixels(dl, 800, 600, Color::black(), &err);
    ASSERT_EQ(px.size(), 800u * 600u) << err;
    const Vector2 c = Centre(b, 0);
    const Color mid = FramePixel(px, 800, static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_NEAR(mid.r, 1, 0.05f);
    EXPECT_NEAR(mid.g, 0.5f, 0.05f);
    EXPECT_NEAR(mid.b, 0, 0.05f);
}

TEST_F(SprayTest, DestroysItsObjectWhenDoneIfAsked) {
    SprayDef d = Still();
    d.rate = 0;
    d.burst = 3;
    d.lifetime = 0.25f;
    d.destroyWhenDone = true;
    Ref<Spray> s(MakeSpray(d));
    Frames(8, kDt);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->liveCount(), 3);
    Frames(16, kDt);
    EXPECT_FALSE(s);
}

}  // namespace
