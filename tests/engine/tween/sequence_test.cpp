// Sequences: where items land on the timeline, loops that replay child callbacks, playing back
// from the middle, and refused edits.
#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

// A binary fraction, so item and loop boundaries are hit exactly rather than a hair short.
constexpr float kDt = 1.0f / 64;

// Keeps a clock that moves in step with the tweens and a list of named events stamped with it, so
// a test can compare what happened, in which order and when, with a timeline written out by hand.
class Sequences : public hs::testing::EngineTest {
public:  // the case table's builders call the helpers
    float clock = 0;
    std::vector<std::pair<std::string, float>> events;

    // Runs whole steps only, rounded to the nearest: 0.1 s is 6.4 steps, so 6 are run, or 0.09375
    // s.
    void Step(float seconds) {
        int n = static_cast<int>(seconds / kDt + 0.5f);
        for (int i = 0; i < n; ++i) {
            // The clock moves first, so a callback fired during a step is stamped with the time at
            // the end of that step.
            clock += kDt;
            Tweens::Advance(kDt, kDt);
        }
    }
    // Copies the name but reads `clock` when it fires, not when the callback is made.
    std::function<void()> Note(std::string name) {
        return [this, name] { events.emplace_back(name, clock); };
    }
    /// A tween of a dummy value that notes when it starts and completes.
    Tween Marked(const std::string& name, float dur, float* v) {
        // Only the pointer is captured, so the float behind it has to outlive the tween.
        return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, dur)
            .OnBegin(Note(name + " start"))
            .OnDone(Note(name + " end"));
    }
};

TEST_F(Sequences, ItemsLandWhereThenWithWaitCallAndAtPutThem) {
    struct Case {
        const char* name;
        std::function<void(Sequence&, Sequences&, float*)> build;
        float duration;
        std::vector<std::pair<std::string, float>> expected;
    };
    // `expected` leaves out the sequence's own end, which the loop below appends at `duration`.
    const Case cases[] = {
        {"then, with, wait, call, at",
         [](Sequence& s, Sequences& f, float* v) {
             // a runs 0 to 1 and `With` starts b beside it at 0. The wait moves the end to 1.5,
             // where cb lands. `At` puts c at 0.25 without moving that end, so d runs from 1.5 to
             // 2.5.
             s.Then(f.Marked("a", 1, v))
                 .With(f.Marked("b", 0.5f, v + 1))
                 .Wait(0.5f)
                 .Call(f.Note("cb"))
                 .At(0.25f, f.Marked("c", 0.25f, v + 2))
                 .Then(f.Marked("d", 1, v + 3));
         },
         2.5f,
         {{"a start", 0},
          {"b start", 0},
          {"c start", 0.25f},
          {"b end", 0.5f},
          {"c end", 0.5f},
          {"a end", 1},
          {"cb", 1.5f},
          {"d start", 1.5f},
          {"d end", 2.5f}}},
        {"wait before and before, delayed child",
         [](Sequence& s, Sequences& f, float* v) {
             // `WaitBefore` pushes a from 0 to 0.25, then `Before` puts p at 0 and pushes a on by
             // p's 0.5 to 0.75. a ends at 1.25, and d's own delay makes it start at 1.5. `CallAt`
             // comes after these shifts, so its 0.1 counts from the final start.
             s.Then(f.Marked("a", 0.5f, v))
                 .WaitBefore(0.25f)
                 .Before(f.Marked("p", 0.5f, v + 1))
                 .Then(f.Marked("d", 0.5f, v + 2).Delay(0.25f))
                 .CallAt(0.1f, f.Note("cb"));
         },
         2.0f,
         {{"p start", 0},
          {"cb", 0.1f},
          {"p end", 0.5f},
          {"a start", 0.75f},
          {"a end", 1.25f},
          {"d start", 1.5f},
          {"d end", 2.0f}}},
        {"looping nested sequence replays its children's ends",
         [](Sequence& s, Sequences& f, float* v) {
             // The inner sequence lasts 1 s and runs twice, giving 0.5 + 2 = 2.5. Ends are noted
             // in both loops, starts only in the first.
             s.Then(f.Marked("x", 0.5f, v))
                 .Then(
                     Tweens::NewSequence().Then(f.Marked("a", 0.5f, v + 1)).Then(f.Marked("b", 0.5f, v + 2)).Loops(2));
         },
         2.5f,
         {{"x start", 0},
          {"x end", 0.5f},
          {"a start", 0.5f},
          {"a end", 1},
          {"b start", 1},
          {"b end", 1.5f},
          {"a end", 2},
          {"b end", 2.5f}}},
        {"instant items only",
         [](Sequence& s, Sequences& f, float* v) { s.Then(f.Marked("i", 0, v)).Call(f.Note("cb")); },
         0.0f,
         {{"i start", 0}, {"i end", 0}, {"cb", 0}}},
    };
    for (const auto& c : cases) {
        float values[4] = {};
        // Each case counts from zero, since the clock and the events are shared by the whole
        // fixture.
        clock = 0;
        events.clear();
        Sequence s = Tweens::NewSequence();
        c.build(s, *this, values);
        s.OnDone(Note("seq end"));
        EXPECT_NEAR(s.Duration(), c.duration, 1e-5f) << c.name;
        // The extra 0.1 s leaves room for items that fire a step late, and for the case of zero
        // length, which needs at least one step to fire at all.
        Step(c.duration + 0.1f);
        auto expected = c.expected;
        expected.emplace_back("seq end", c.duration);
        ASSERT_EQ(events.size(), expected.size()) << c.name;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(events[i].first, expected[i].first) << c.name << " #" << i;
            // An item starts in the first step past its time.
            EXPECT_NEAR(events[i].second, expected[i].second, kDt * 1.5f) << c.name << " " << expected[i].first;
        }
        EXPECT_FALSE(s.IsAlive()) << c.name;
    }
}

TEST_F(Sequences, EndlessRestartLoopReplaysChildCompletionsEachLoop) {
    // A swing: centre to one end, across to the other, back to the centre; 2 s a loop.
    float angle = -90;
    int edges = 0;
    Sequence s = Tweens::NewSequence();
    // This tween and the next each count one edge; the third has no callback, so a loop adds
    // exactly two.
    s.Then(Tweens::To([&] { return angle; }, [&](float x) { angle = x; }, -60.f, 0.5f).Curve(Ease::OutSine).OnDone([&] {
         ++edges;
     }))
        .Then(Tweens::To([&] { return angle; }, [&](float x) { angle = x; }, -120.f, 1.0f)
                  .Curve(Ease::InOutSine)
                  .OnDone([&] { ++edges; }))
        .Then(Tweens::To([&] { return angle; }, [&](float x) { angle = x; }, -90.f, 0.5f).Curve(Ease::InSine))
        .Loops(-1, LoopMode::Restart);
    Step(0.5f);
    EXPECT_NEAR(angle, -60, 1e-3f);
    EXPECT_EQ(edges, 1);
    Step(1.0f);
    EXPECT_NEAR(angle, -120, 1e-3f);
    EXPECT_EQ(edges, 2);
    // Now at 5.5 s, which is 1.5 s into the third loop: two edges a loop make 6. A completion lost
    // or doubled at a loop boundary would show in the count.
    Step(4.0f);  // two more loops
    EXPECT_NEAR(angle, -120, 1e-3f);
    EXPECT_EQ(edges, 6);
    Step(0.5f);
    EXPECT_NEAR(angle, -90, 1e-3f);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(Sequences, PlayingBackwardsFromTheMiddleRestoresStartValues) {
    float x = 0, y = 0, alpha = 1;
    bool rewound = false;
    // x is driven by two tweens in a row, 0 to 10 and then 10 to 20, with y and alpha running
    // beside the second. `AutoRelease(false)` keeps the sequence alive after it finishes, which
    // the later `Forward` and `Restart` rely on.
    Sequence s = Tweens::NewSequence();
    s.Then(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.f, 1))
        .Then(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 20.f, 1))
        .With(Tweens::To([&] { return y; }, [&](float v) { y = v; }, 5.f, 1))
        .With(Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 0.f, 1))
        .AutoRelease(false)
        .OnRewound([&] { rewound = true; });
    s.Pause();
    Step(0.5f);
    EXPECT_EQ(x, 0) << "made paused";
    s.Forward();
    Step(1.5f);
    EXPECT_GT(x, 10);
    EXPECT_GT(y, 0);
    s.Backward();
    // Back from 1.5 s to 1 s, the exact start of the second group: its three values must return to
    // what they were before it began.
    Step(0.5f);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(alpha, 1);
    // Only 1 s is left to run back, so the sequence reaches its start and stops there instead of
    // running on.
    Step(2.0f);
    EXPECT_EQ(x, 0);
    EXPECT_TRUE(rewound);
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(s.IsAlive());

    s.Forward();  // the same sequence serves both directions again
    Step(2.1f);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(alpha, 0);
    EXPECT_TRUE(s.IsDone());
    EXPECT_TRUE(s.IsAlive());

    s.Restart();  // one jump across both tweens of x: the earlier one's start must win
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(alpha, 1);
}

TEST_F(Sequences, PingPongLoopRunsChildrenBackAndCallbacksOnlyForward) {
    float x = 0;
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.Then(Tweens::To([&] { return x; }, [&](float v) { x = v; }, 10.f, 1).Curve(Ease::Linear))
        .Call([&] { ++calls; })
        .Loops(2, LoopMode::PingPong);
    // The first loop ends exactly here, having passed the callback at its end once.
    Step(1.0f);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(calls, 1);
    // A quarter of the way back on a linear curve: 10 - 2.5 = 7.5.
    Step(0.25f);
    EXPECT_NEAR(x, 7.5f, 1e-3f);
    Step(0.75f);
    EXPECT_EQ(x, 0);
    // The way back passes the callback again without calling it.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.IsAlive());
}

TEST_F(Sequences, DeadChildTargetIsSkippedWhileTheRestPlays) {
    SceneObject* doomed = SceneObject::Create("doomed");
    float a = 0, b = 0;
    bool aDone = false;
    Sequence s = Tweens::NewSequence();
    // Only this child is owned by the doomed object; the one beside it has no owner and must reach
    // its end.
    s.Then(Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.f, 1).Owner(doomed).OnDone([&] {
         aDone = true;
     })).With(Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.f, 1));
    Frames(6);
    // Taken part way through, to show that the value freezes when the owner dies rather than
    // jumping to its end.
    const float reached = a;
    DestroyNow(doomed);
    Frames(120);
    EXPECT_EQ(a, reached);
    EXPECT_FALSE(aDone);
    EXPECT_EQ(b, 1);
    // The dead child doesn't hold the sequence open: it still finishes and is released.
    EXPECT_FALSE(s.IsAlive());
}

TEST_F(Sequences, RefusedEditsAreLoggedAndIgnored) {
    // The two refused edits below are logged as errors on purpose.
    allowErrors = true;
    float v = 0;
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1);
    Sequence first = Tweens::NewSequence();
    first.Then(t);
    Sequence second = Tweens::NewSequence();
    second.Then(t);  // already owned by `first`
    // The refused tween left nothing behind, so `second` is still empty.
    EXPECT_EQ(second.Duration(), 0);
    // Starts `first` playing, after which it takes no more items.
    Step(0.1f);
    first.Then(Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1));  // already playing
    EXPECT_EQ(first.Duration(), 1);
    size_t errors = 0;
    for (auto& e : log->entries) errors += e.type == LogLevel::Error;
    // One error for each refused `Then`; the count is taken before `Kill` is tried.
    EXPECT_EQ(errors, 2u);
    t.Kill();  // nested tweens follow their sequence
    EXPECT_TRUE(t.IsAlive());
}

}  // namespace
