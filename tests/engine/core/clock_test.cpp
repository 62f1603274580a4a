// The running clocks over long runs, and frame times a backend should never have handed over.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/testing/engine_fixture.h"

namespace hs {
namespace {

class ClockTest : public testing::EngineTest {};

class Host : public Component {};

Routine WaitThenMark(float seconds, double* resumedAt) {
    co_await Seconds(seconds);
    *resumedAt = Time::now;
}

// A game left running for three days: every frame still moves every clock by the frame's own
// length (a float clock would add 1/32 s or nothing at this size), and a short wait still
// resumes on its frame.
TEST_F(ClockTest, ClocksStayExactAfterDaysOfPlay) {
    const double days = 3 * 86400.0;
    Time::now = Time::realNow = Time::stepNow = Time::wallClock = days;
    const float dt = 1.0f / 60.0f;
    double resumedAt = -1;
    SceneObject::Create("host")->Add<Host>()->StartRoutine(WaitThenMark(0.5f, &resumedAt));
    const int frames = 600;
    Frames(frames, dt);
    EXPECT_EQ(Time::now, days + frames * static_cast<double>(dt));
    EXPECT_EQ(Time::realNow, days + frames * static_cast<double>(dt));
    EXPECT_EQ(Time::wallClock, days + frames * static_cast<double>(dt));
    // 10 s of fixed steps of 0.02 s each (the accumulator's float rounding may hold one back).
    EXPECT_NEAR(Time::stepNow - days, 10.0, Time::step + 1e-6);
    // The wait of half a second ends on the 30th frame after it started, not a frame early or late.
    EXPECT_NEAR(resumedAt - days, 30 * static_cast<double>(dt), 1e-9);
}

TEST_F(ClockTest, ANonFiniteFrameTimeCountsAsZero) {
    Frames(3);
    const double now = Time::now, realNow = Time::realNow, wall = Time::wallClock, step = Time::stepNow;
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -1.0f};
    for (float b : bad) {
        Engine::Frame(b);
        EXPECT_EQ(Time::now, now) << b;
        EXPECT_EQ(Time::realNow, realNow) << b;
        EXPECT_EQ(Time::wallClock, wall) << b;
        EXPECT_EQ(Time::stepNow, step) << b;
        EXPECT_EQ(Time::delta, 0.0f) << b;
        EXPECT_EQ(Time::realDelta, 0.0f) << b;
    }
    // And the clocks go on as before afterwards.
    Frames(1);
    EXPECT_NEAR(Time::now, now + 1.0 / 60.0, 1e-7);
    EXPECT_TRUE(std::isfinite(Time::now));
}

}  // namespace
}  // namespace hs
