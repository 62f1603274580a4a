// Timed transitions driven frame by frame, and the fixed-step accumulators.
#include <string>
#include <vector>

#include "tests/testing/engine_fixture.h"
#include "util/ComponentExtensions.h"
#include "util/TimeExtensions.h"

using namespace hs;
using namespace hs::util;

namespace {

class Host : public Component {};

// 1/64 s frames keep game time exact in binary, so frame counts below are exact.
constexpr float kDt = 1.0f / 64.0f;

// Gives each test a host and two shared callbacks: record appends every progress value, onEnd
// counts the ends. A test that starts several transitions has to clear values and ends itself
// where its checks depend on them.
class Transition_ : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = SceneObject::Create("host")->Add<Host>();
    }
    Host* host = nullptr;
    std::vector<float> values;
    int ends = 0;
    ComponentExtensions::Progress record = [this](float p) { values.push_back(p); };
    ComponentExtensions::End onEnd = [this] { ++ends; };
    /// Frames until the end callback fires (0 if it never does within `limit`).
    int FramesUntilEnd(int limit) {
        for (int f = 1; f <= limit; ++f) {
            Frames(1, kDt);
            // Looks at the shared counter, so ends must be 0 on entry; otherwise the result is 1
            // whatever the transition does.
            if (ends) return f;
        }
        return 0;
    }
};

// With no time to run, the whole transition happens inside the call: one progress value, the final
// one (1 forward, 0 reversed), then the end callback. No frame is run before the checks.
TEST_F(Transition_, ZeroOrNegativeDurationFinishesBeforeReturning) {
    struct Case {
        float duration;
        bool reverse;
        float last;
    };
    for (Case c : {Case{0, false, 1}, Case{0, true, 0}, Case{-1, false, 1}}) {
        values.clear();
        ends = 0;
        ComponentExtensions::Transition(host, record, c.duration, c.reverse, 0, onEnd);
        ASSERT_EQ(values.size(), 1u) << "duration " << c.duration << " reverse " << c.reverse;
        EXPECT_EQ(values[0], c.last);
        EXPECT_EQ(ends, 1);
    }
    ends = 0;
    ComponentExtensions::Transition(host, 0.0f, onEnd);
    EXPECT_EQ(ends, 1) << "plain delay of 0";
    // A captureless end callback stays an end callback (it could also convert to `reverse`).
    static int plainEnds;
    // Static storage lets the lambda use the counter without a capture. With a capture it would
    // lose its conversion to a function pointer, and with it the one to bool that this case is
    // about.
    plainEnds = 0;
    values.clear();
    ComponentExtensions::Transition(host, record, 0.0f, [] { ++plainEnds; });
    EXPECT_EQ(values, std::vector<float>{1.0f});
    EXPECT_EQ(plainEnds, 1);
    Frames(3, kDt);
    EXPECT_EQ(ends, 1) << "nothing more happens afterwards";
}

TEST_F(Transition_, PlainDelayEndsTwoFramesAfterItsDuration) {
    // The handle reports running from the return of this call until the end callback has fired,
    // checked on both sides.
    auto handle = ComponentExtensions::Transition(host, 0.5f, onEnd);
    EXPECT_TRUE(handle.running());
    // Frame 1 records the start; the elapsed time reaches 0.5 in frame 33; the end comes in 34.
    EXPECT_EQ(FramesUntilEnd(100), 34);
    EXPECT_FALSE(handle.running());
    Frames(10, kDt);
    EXPECT_EQ(ends, 1);
}

TEST_F(Transition_, RisesHoldsAndEndsOnExactlyOne) {
    ComponentExtensions::Transition(host, record, 0.5f, false, 3.0f, onEnd);
    EXPECT_TRUE(values.empty()) << "no progress before the next frame";
    const int endFrame = FramesUntilEnd(400);
    // 3.5 s = 224 frames after the first step (frame 1), then one more frame.
    EXPECT_EQ(endFrame, 226);
    ASSERT_EQ(values.size(), 226u);
    EXPECT_EQ(values[0], 0.0f) << "first step";
    EXPECT_FLOAT_EQ(values[16], 0.5f) << "t = 0.25 s";
    EXPECT_EQ(values[32], 1.0f) << "t = 0.5 s";
    for (size_t i = 32; i <= 224; ++i) ASSERT_EQ(values[i], 1.0f) << "held at frame " << i + 1;
    EXPECT_LT(values[224], 1.0f + 1e-6f);
    EXPECT_EQ(values.back(), 1.0f) << "the finish delivers exactly 1";
}

// Up and down take 0.1 s each. That is 6.4 frames, so no frame hits the top exactly: the best is
// frame index 6, at 0.09375 s with about 0.94, which is why the peak is only required to pass 0.9.
TEST_F(Transition_, ReversedGoesUpAndBackDownToZero) {
    ComponentExtensions::Transition(host, record, 0.1f, true, 0, onEnd);
    ASSERT_GT(FramesUntilEnd(100), 0);
    ASSERT_GE(values.size(), 12u);
    EXPECT_EQ(values.front(), 0.0f);
    EXPECT_EQ(values.back(), 0.0f) << "final call is success(0)";
    size_t peak = 0;
    for (size_t i = 1; i < values.size(); ++i)
        if (values[i] > values[peak]) peak = i;
    EXPECT_GT(values[peak], 0.9f);
    EXPECT_NEAR(peak * kDt, 0.1f, kDt) << "peak at the end of the rise";
    for (size_t i = 1; i <= peak; ++i) EXPECT_GE(values[i], values[i - 1]) << "rising at " << i;
    // Stops before the last value, because the finish goes from slightly below 0 back up to
    // exactly 0 and would break the falling order.
    for (size_t i = peak + 1; i + 1 < values.size(); ++i) EXPECT_LE(values[i], values[i - 1]) << "falling at " << i;
    // The loop's last value belongs to a time just past the total, so it dips below 0 there.
    EXPECT_LE(values[values.size() - 2], 0.0f);
    EXPECT_NEAR(values.size() * kDt, 0.2f + 2 * kDt, kDt);
}

TEST_F(Transition_, EndsQuietlyWithoutOrWhenLosingItsComponent) {
    // Without a component there is nothing to run on: the handle is empty and the end callback
    // stays silent, also for a duration of 0, which would otherwise finish at once.
    auto none = ComponentExtensions::Transition(nullptr, record, 0.2f, onEnd);
    EXPECT_FALSE(none);
    EXPECT_FALSE(ComponentExtensions::Transition(nullptr, 0.0f, onEnd)) << "not even a zero-length one";

    ComponentExtensions::Transition(host, record, 0.5f, onEnd);
    Frames(10, kDt);
    EXPECT_FALSE(values.empty());
    // 10 frames are about 0.16 s of 0.5 s, so the transition is cut in mid-rise. Neither the end
    // nor the final 1 may be delivered after that.
    Destroy(host->sceneObject());
    Frames(60, kDt);
    EXPECT_EQ(ends, 0);
    EXPECT_LT(values.back(), 1.0f);

    auto* other = SceneObject::Create("other")->Add<Host>();
    ComponentExtensions::Transition(other, 0.2f, onEnd);
    Frames(5, kDt);
    // Off and on again with no frame between: the 60 frames that follow would be ample for the
    // remaining time if the transition had survived.
    other->sceneObject()->SetActive(false);
    other->sceneObject()->SetActive(true);
    Frames(60, kDt);
    EXPECT_EQ(ends, 0) << "deactivation stops it for good";
}

class FixedTiming_ : public hs::testing::EngineTest {};

TEST_F(FixedTiming_, FixedIntervalFiresWhenReachedAndDropsTheSurplus) {
    Time::step = 0.02f;
    float acc = 0;
    std::vector<int> fired;
    // The caller owns the accumulator and passes it by reference. It reads 0.02, 0.04, 0.06, then
    // starts again from 0; carrying the 0.01 over would bring the second firing forward to about
    // step 5.
    for (int step = 1; step <= 9; ++step) TimeExtensions::FixedInterval(acc, 0.05f, [&] { fired.push_back(step); });
    EXPECT_EQ(fired, (std::vector<int>{3, 6, 9})) << "0.06 reaches 0.05; the 0.01 over is not carried";
    TimeExtensions::FixedInterval(acc, 0.01f);  // no callback: still resets
    EXPECT_EQ(acc, 0.0f);
}

TEST_F(FixedTiming_, FixedOverTimeReportsAndLogsEachStep) {
    Time::step = 0.02f;
    float acc = 0;
    int calls = 0;
    std::vector<bool> results;
    // The third call reaches 0.06, runs the callback, returns true and resets, so the fourth
    // leaves acc at 0.02.
    for (int step = 0; step < 4; ++step) results.push_back(TimeExtensions::FixedOverTime(acc, 0.05f, [&] { ++calls; }));
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(acc, 0.02f);
    // Each call logs, the firing one included, and the text is the accumulator after the step was
    // added.
    ASSERT_EQ(log->entries.size(), 4u);
    EXPECT_EQ(log->entries[0].message, "0.02");
    EXPECT_EQ(log->entries[3].message, "0.02") << "counting again from 0";
}

}  // namespace
