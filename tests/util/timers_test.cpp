// AliveTime ticked step by step, and delayed loops driven frame by frame.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/reflection_json.h"
#include "tests/testing/engine_fixture.h"
#include "util/AliveTime.h"
#include "util/LoopDelaySystem.h"

using namespace hs;
using namespace hs::util;

namespace {

// Fixes the step at 0.02 s after the base set-up, so a number of FixedUpDate calls in these tests
// converts to seconds as calls * 0.02.
class AliveTime_ : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::step = 0.02f;
    }
};

TEST_F(AliveTime_, EndsOnceWhenTheDurationIsReachedAndStillTicksThatStep) {
    AliveTime timer;
    int ends = 0, endStep = 0, ticks = 0;
    float aliveAtEnd = 0;
    // An interval shorter than the step ticks once per step.
    timer.SetInterval([&] { ++ticks; }, 0.01f);
    int step = 0;
    // The callback captures step by reference, so it reads the number of the step being run; this
    // is why step is declared outside the loop.
    timer.StartTime(2, [&] {
        ++ends;
        endStep = step;
        aliveAtEnd = timer.AliveSecond;
    });
    // Runs to about twice the duration, so that a second end, or counting on after the stop, would
    // show in the checks.
    for (step = 1; step <= 200; ++step) timer.FixedUpDate();
    EXPECT_EQ(ends, 1);
    EXPECT_GE(endStep, 100);
    EXPECT_LE(endStep, 101) << "the step in which 2 s of 0.02 s steps are reached";
    EXPECT_GE(aliveAtEnd, 2.0f);
    EXPECT_FALSE(timer.On);
    EXPECT_EQ(ticks, endStep) << "one interval tick per step, the ending step included";
    EXPECT_EQ(timer.AliveSecond, aliveAtEnd) << "no counting once stopped";
    EXPECT_EQ(timer.SurplusTime(), 0.0f);
}

// After 10 steps 0.2 s of 0.5 s are used, leaving 0.3. After 110 steps the timer stands at 2.2 s,
// far past its duration: it is still on, and the surplus is held at 0 instead of going to -1.7.
TEST_F(AliveTime_, WithoutEndCallbackItRunsOnAndSurplusStaysZero) {
    AliveTime timer;
    timer.StartTime(0.5f);
    for (int i = 0; i < 10; ++i) timer.FixedUpDate();
    EXPECT_NEAR(timer.SurplusTime(), 0.3f, 1e-5f);
    for (int i = 0; i < 100; ++i) timer.FixedUpDate();
    EXPECT_TRUE(timer.On);
    EXPECT_NEAR(timer.AliveSecond, 2.2f, 1e-4f);
    EXPECT_EQ(timer.SurplusTime(), 0.0f);
    timer.Stop();
    timer.FixedUpDate();
    EXPECT_NEAR(timer.AliveSecond, 2.2f, 1e-4f) << "a stopped timer does not count";
}

// 0.25 s is 12.5 steps, so equal gaps are impossible. The first tick falls in step 13 (0.26 s) and
// is 0.01 s late; carrying that over makes the next one due at 0.5 s, about step 25. Gaps
// therefore mix 12 and 13, while dropping the surplus would make each of them 13.
TEST_F(AliveTime_, IntervalCarriesItsSurplusSoTheMeanIsExact) {
    AliveTime timer;
    std::vector<int> tickSteps;
    std::vector<float> surpluses;
    int step = 0;
    timer.SetInterval(
        [&](float alive, float surplus) {
            tickSteps.push_back(step);
            surpluses.push_back(surplus);
            EXPECT_NEAR(alive, step * 0.02f, 1e-3f);
        },
        0.25f, 0);
    timer.Start();
    for (step = 1; step <= 1000; ++step) timer.FixedUpDate();
    // 79 is allowed because the accumulated float time may leave the tick due at exactly 20 s just
    // outside the loop.
    ASSERT_GE(tickSteps.size(), 79u);
    EXPECT_LE(tickSteps.size(), 80u) << "20 s / 0.25 s";
    EXPECT_EQ(tickSteps[0], 13);
    for (size_t i = 1; i < tickSteps.size(); ++i) {
        const int gap = tickSteps[i] - tickSteps[i - 1];
        EXPECT_TRUE(gap == 12 || gap == 13) << "gap " << gap << " before tick " << i;
    }
    // A tick comes in the first step that reaches its due time, so it is late by less than one
    // step.
    for (float s : surpluses) {
        EXPECT_GE(s, 0.0f);
        EXPECT_LT(s, 0.02f);
    }
}

// A change of 0.05 around 0.25 s allows intervals from 0.2 to 0.3 s. LastInterval is sampled after
// each step, and 40 s of steps give enough draws to expect some near both ends of the range.
TEST_F(AliveTime_, RandomChangeKeepsEveryIntervalWithinItsBounds) {
    AliveTime timer;
    std::vector<int> tickSteps;
    int step = 0;
    timer.SetInterval([&](float, float) { tickSteps.push_back(step); }, 0.25f, 0.05f);
    timer.Start();
    // Both start outside the allowed range on the far side, so the first sample replaces them.
    float lo = 1, hi = 0;
    for (step = 1; step <= 2000; ++step) {
        timer.FixedUpDate();
        lo = std::min(lo, timer.LastInterval);
        hi = std::max(hi, timer.LastInterval);
    }
    EXPECT_GE(lo, 0.2f);
    EXPECT_LE(hi, 0.3f);
    EXPECT_LT(lo, 0.22f) << "the draws spread over the range";
    EXPECT_GT(hi, 0.28f);
    for (size_t i = 1; i < tickSteps.size(); ++i) {
        const int gap = tickSteps[i] - tickSteps[i - 1];
        // 0.2 s is 10 steps and 0.3 s is 15; the extra step covers a tick that has to wait for the
        // next whole step.
        EXPECT_TRUE(gap >= 10 && gap <= 16) << "gap " << gap;
    }
}

TEST_F(AliveTime_, FirstDelayExtendAndRefreshMoveTheTicksAndTheEnd) {
    {
        AliveTime timer;
        int first = 0, step = 0;
        timer.SetInterval(
            [&] {
                if (!first) first = step;
            },
            0.25f);
        timer.Start();
        // The delay comes on top of the normal interval: 1 + 0.25 = 1.25 s, or 62.5 steps, hence
        // 62 or 63 below.
        timer.SetLastInterval(1);
        EXPECT_TRUE(log->Contains("设置初次触发延迟1秒"));
        // Steps count from 1, so 0 in first can mean that no tick has come yet and end the loop as
        // soon as one does.
        for (step = 1; step <= 100 && !first; ++step) timer.FixedUpDate();
        EXPECT_TRUE(first == 62 || first == 63) << "1.25 s in, got step " << first;
    }
    struct Case {
        const char* name;
        int atStep;
        void (*act)(AliveTime&);
        float endsAt;
    };
    // Both cases act at 0.5 s on a timer of 1 s. Extending by 3 moves the end to 1 + 3 = 4 s;
    // refreshing starts the full second again, so the end comes at 0.5 + 1 = 1.5 s.
    const Case cases[] = {
        {"extend by 3", 25, [](AliveTime& t) { t.ExtendTime(3); }, 4.0f},
        {"refresh", 25, [](AliveTime& t) { t.RefreshTime(); }, 1.5f},
    };
    for (const Case& c : cases) {
        AliveTime timer;
        int endStep = 0, step = 0;
        timer.StartTime(1, [&] { endStep = step; });
        for (step = 1; step <= 400 && !endStep; ++step) {
            // Acting just before step 26 means exactly 25 steps, 0.5 s, have been counted.
            if (step == c.atStep + 1) c.act(timer);
            timer.FixedUpDate();
        }
        EXPECT_NEAR(endStep * 0.02f, c.endsAt, 0.021f) << c.name;
    }
}

// Pins names, order and default values together: the dump is compared as text, so renaming,
// reordering or adding a reflected field fails here.
TEST_F(AliveTime_, SettingsAreAReflectedRecord) {
    AliveTime timer;
    EXPECT_EQ(
        Reflect::FieldNames<AliveTime>(),
        (std::vector<std::string>{"Duration", "AliveSecond", "Interval", "LastAlive", "Change", "LastInterval", "On"}));
    json j = ToJson(timer);
    EXPECT_EQ(
        j.dump(),
        R"({"Duration":1.0,"AliveSecond":0.0,"Interval":0.25,"LastAlive":0.0,"Change":0.0,"LastInterval":0.25,"On":false})");
}

// ---- delayed loops ----

class Host : public Component {};
// A power of two, so pauses of 0.25 s (16 frames) and 0.5 s (32 frames) are reached exactly and
// event times can be compared with ==.
constexpr float kDt = 1.0f / 64.0f;

class LoopDelay_ : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = SceneObject::Create("host")->Add<Host>();
    }

public:  // the case table's starters reach these
    Host* host = nullptr;
    std::vector<std::pair<std::string, float>> events;
    // Stamps each event with the game time of the call, so a single list checks both order and
    // timing.
    void Note(std::string what) { events.emplace_back(std::move(what), Time::now); }
    LoopDelaySystem::End End() {
        return [this] { Note("end"); };
    }
};

TEST_F(LoopDelay_, CallsComeBeforeOrAfterTheirPauses) {
    using Events = std::vector<std::pair<std::string, float>>;
    // start is a plain function pointer, so the starters cannot capture and receive the fixture as
    // an argument instead.
    struct Case {
        const char* name;
        void (*start)(LoopDelay_&);
        Events expected;
    };
    const Case cases[] = {
        {"first, then pause",
         [](LoopDelay_& t) {
             // The pause after the last call is also waited out, so the end comes at 1.5 s and not
             // together with f2 at 1.0 s.
             LoopDelaySystem::LoopDelay(
                 t.host, 3, [&t](int i) { t.Note("f" + std::to_string(i)); }, 0.5f, true, t.End());
         },
         {{"f0", 0}, {"f1", 0.5f}, {"f2", 1.0f}, {"end", 1.5f}}},
        {"pause, then call",
         [](LoopDelay_& t) {
             // With the pause in front, nothing is left to wait for after the last call, and the
             // end shares its time.
             LoopDelaySystem::LoopDelay(
                 t.host, 3, [&t](int i) { t.Note("f" + std::to_string(i)); }, 0.5f, false, t.End());
         },
         {{"f0", 0.5f}, {"f1", 1.0f}, {"f2", 1.5f}, {"end", 1.5f}}},
        {"without index",
         [](LoopDelay_& t) {
             LoopDelaySystem::LoopDelay(
                 t.host, 2, [&t] { t.Note("f"); }, 0.25f, true, t.End());
         },
         {{"f", 0}, {"f", 0.25f}, {"end", 0.5f}}},
        {"pause by index",
         [](LoopDelay_& t) {
             // The pauses are 0.25, 0.5 and 0.75 s, so the calls fall at 0, 0.25 and 0.75 s and
             // the end at 1.5 s.
             LoopDelaySystem::LoopDelay(
                 t.host, 3, [&t](int i) { t.Note("f" + std::to_string(i)); }, [](int i) { return 0.25f * (i + 1); },
                 true, t.End());
         },
         {{"f0", 0}, {"f1", 0.25f}, {"f2", 0.75f}, {"end", 1.5f}}},
        {"none",
         [](LoopDelay_& t) {
             // With no calls to make the pause is skipped too: the end comes at time 0, not after
             // 1 s.
             LoopDelaySystem::LoopDelay(
                 t.host, 0, [&t](int) { t.Note("f"); }, 1.0f, true, t.End());
         },
         {{"end", 0}}},
    };
    for (const Case& c : cases) {
        // Expected times count from 0, so each case needs a reset engine, and a new host made
        // after the reset.
        Engine::Reset();
        host = SceneObject::Create("host")->Add<Host>();
        events.clear();
        c.start(*this);
        Frames(160, kDt);
        EXPECT_EQ(events, c.expected) << c.name;
    }
}

// A pause ends in the first frame that reaches the minimum, so a gap may exceed it by less than
// one frame. The 40 frames, about 0.16 s, must hold all four calls.
TEST_F(LoopDelay_, APauseOfZeroStillWaitsTheMinimum) {
    std::vector<double> times;
    LoopDelaySystem::LoopDelay(
        host, 4, [&](int) { times.push_back(Time::now); }, 0.0f);
    const float dt = 1.0f / 256.0f;
    Frames(40, dt);
    ASSERT_EQ(times.size(), 4u);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], LoopDelaySystem::kMinimumPause);
        EXPECT_LT(times[i] - times[i - 1], LoopDelaySystem::kMinimumPause + dt);
    }
}

TEST_F(LoopDelay_, ListIsReadAsTheLoopGoes) {
    std::vector<std::string> list{"a", "b"};
    std::vector<std::pair<int, std::string>> got;
    // The loop reads the caller's vector itself, which must therefore outlive it. The callback
    // takes its string by value, so s does not depend on the storage that push_back may move.
    LoopDelaySystem::LoopDelay<std::string>(
        host, list,
        [&](int i, std::string s) {
            got.emplace_back(i, s);
            if (i == 0) list.push_back("c");  // the length is read again before each element
        },
        0.25f, true, End());
    Frames(80, kDt);
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{0, "a"}, {1, "b"}, {2, "c"}}));

    // Called after the pause, an element still comes as it was read when the pause began.
    got.clear();
    std::vector<int> numbers{1, 2};
    std::vector<int> seen;
    LoopDelaySystem::LoopDelay<int>(
        host, numbers, [&](int, int v) { seen.push_back(v); }, 0.25f, false);
    // By now the loop has already read the 1 and is waiting in its first pause, so this write
    // comes too late for element 0.
    numbers[0] = 10;
    Frames(80, kDt);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(LoopDelay_, StopsWithItsObjectAndNeverEnds) {
    int calls = 0;
    LoopDelaySystem::LoopDelay(
        host, 5, [&](int) { ++calls; }, 0.25f, true, End());
    // 20 frames are 0.3125 s, enough for the calls at 0 and 0.25 s.
    Frames(20, kDt);
    // Switching off and on again without a frame between must still stop the loop for good; if it
    // resumed, calls would pass 2.
    host->sceneObject()->SetActive(false);
    host->sceneObject()->SetActive(true);
    Frames(200, kDt);
    EXPECT_EQ(calls, 2);

    auto* other = SceneObject::Create("other")->Add<Host>();
    LoopDelaySystem::LoopDelay(
        other, 5, [&](int) { ++calls; }, 0.25f, false, End());
    // This loop pauses first, so only its call at 0.25 s is made before the object goes, bringing
    // the total to 3.
    Frames(20, kDt);
    Destroy(other->sceneObject());
    Frames(200, kDt);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(events.empty()) << "no end callback";
}

}  // namespace
