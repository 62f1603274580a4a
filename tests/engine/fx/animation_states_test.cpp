// The animation state machine: playing states by name (the expressions' Chinese names among
// them), unknown names, normalised time under positive, negative and zero speed, looping and
// non-looping ends, handing over to a next state with the rest pose restored, missing targets,
// and a held clock.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/fx/animation_states.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace hs;

namespace {

// A power of two, so floats hold it and its sums exactly: 0.5 s is 32 frames with no rounding
// error. A step of 1/60 could land just beside the end of a state.
constexpr float kDt = 1.0f / 64;

class StatesTest : public hs::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        // The rest position has x = 10. Offset tracks add to it, which is why the x values
        // expected below are 10 more than the track gives.
        SceneObject* go = Element(canvas->transform(), "Mood", {10, 0}, {52, 52});
        back = go->Add<Image>();
        face = Element(go->transform(), "Face", {0, 0}, {40, 40})->Add<Image>();
        machine = go->Add<AnimationStateMachine>();
        // The sprites are compared by pointer, so each one has to be an object of its own.
        for (int i = 0; i < 4; ++i)
            sprites.push_back(Sprite::Create(std::make_shared<Texture>(4, 4), "f" + std::to_string(i)));
    }
    // An empty target means the object that carries the machine; otherwise it names an object
    // below it, such as "Face".
    static PropertyTrack Track(AnimatedProperty p, std::vector<TrackKey> keys, std::string target = {}) {
        PropertyTrack t;
        t.property = p;
        t.target = std::move(target);
        t.keys = std::move(keys);
        return t;
    }
    // Rounds to whole frames, so 0.25 s becomes 16 frames and not 15 through a small float error.
    void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    Vector3 Pos() const { return machine->transform()->localPosition(); }
    float Angle() const { return machine->transform()->localAngles().z; }

    Image* back = nullptr;
    Image* face = nullptr;
    AnimationStateMachine* machine = nullptr;
    std::vector<std::shared_ptr<Sprite>> sprites;
};

TEST_F(StatesTest, PlaysStatesByNameAndIgnoresUnknownOnes) {
    struct Expression {
        const char* name;
        Color color;
        int sprite;
    } expressions[] = {
        {"愤怒", {0.9f, 0.3f, 0.2f, 1}, 0},
        {"咒骂", {0.6f, 0.2f, 0.55f, 1}, 1},
        {"幸福", {1, 0.7f, 0.25f, 1}, 2},
        {"满意", {0.35f, 0.75f, 0.4f, 1}, 3},
    };
    for (const Expression& e : expressions) {
        AnimationStateDef s;
        s.name = e.name;
        s.loop = true;
        s.tracks.push_back(Track(AnimatedProperty::Color, {TrackKey::At(0, e.color)}));
        // Two frames shared evenly over a pass, so the second one starts at 0.5. The % 4 lets the
        // last state go on from sprite 3 to sprite 0.
        s.frames.push_back(FrameTrack::Even({sprites[e.sprite], sprites[(e.sprite + 1) % 4]}, "Face"));
        machine->AddState(s);
    }
    // The first state becomes current by being added, without a call to Play.
    EXPECT_EQ(machine->current(), "愤怒");  // the first state added
    for (const Expression& e : expressions) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(machine->Play(e.name));
        EXPECT_EQ(machine->current(), e.name);
        // No frame has run since Play, so Play itself must apply the values at the start of the
        // state.
        EXPECT_EQ(back->color, e.color);
        EXPECT_EQ(face->sprite, sprites[e.sprite]);
    }
    // Halfway through a pass the second frame shows.
    machine->Play("咒骂", 0.5f);
    // This state holds sprites 1 and 2, and at 0.5 the second of them is due.
    EXPECT_EQ(face->sprite, sprites[2]);

    // A refused name returns false and leaves the state, its time and the colours as they were.
    ASSERT_FALSE(machine->Play("101"));
    EXPECT_EQ(machine->current(), "咒骂");
    EXPECT_EQ(machine->normalizedTime(), 0.5);
    EXPECT_EQ(back->color, expressions[1].color);
    EXPECT_EQ(log->Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains("no state named '101'"));
    // The warning also lists the known states, in the order they were added.
    EXPECT_TRUE(log->Contains("'愤怒', '咒骂', '幸福', '满意'"));
}

TEST_F(StatesTest, NormalisedTimeUnderSpeedsAndEnds) {
    // The expected time is start + speed * seconds / 2, as the state lasts 2 s, and x is 10 + 100
    // * the place within the pass. Double speed for 0.5 s gives 0 + 2 * 0.5 / 2 = 0.5 and x = 60.
    // Without a loop the time is held between 0 and 1, so 3 s forward gives 1 and not 1.5. A loop
    // counts whole passes: 2.25 is a quarter into the third, so x = 35, and -0.25 is three
    // quarters into a pass, so x = 85.
    struct Case {
        const char* what;
        bool loop;
        float start, speed, seconds;
        double norm;
        float x;
        bool finished;
    } cases[] = {
        {"forward", false, 0, 1, 0.5f, 0.25, 35, false},
        {"forward past the end stops at 1", false, 0, 1, 3, 1, 110, true},
        {"double speed", false, 0, 2, 0.5f, 0.5, 60, false},
        {"backward from the end", false, 1, -1, 0.5f, 0.75, 85, false},
        {"backward past the start stops at 0", false, 1, -1, 3, 0, 10, true},
        {"speed 0 holds", false, 0.4f, 0, 1, 0.4, 50, false},
        {"a loop keeps counting", true, 0, 1, 4.5f, 2.25, 35, false},
        {"a loop backwards goes below 0", true, 0, -1, 0.5f, -0.25, 85, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationStateDef s;
        s.name = c.loop ? "swing" : "slide";
        s.duration = 2;
        s.loop = c.loop;
        s.tracks.push_back(
            Track(AnimatedProperty::Offset, {TrackKey::At(0, Vector2{0, 0}), TrackKey::At(1, Vector2{100, 0})}));
        machine->AddState(s);
        // The speed belongs to the machine and not to the state, so it has to be set anew for each
        // case.
        machine->speed = c.speed;
        ASSERT_TRUE(machine->Play(s.name, c.start));
        Run(c.seconds);
        EXPECT_NEAR(machine->normalizedTime(), c.norm, 1e-6);
        EXPECT_NEAR(Pos().x, c.x, 1e-3f);
        EXPECT_EQ(machine->finished(), c.finished);
    }
}

TEST_F(StatesTest, HandsOverToTheNextStateAndRestoresWhatItNoLongerDrives) {
    AnimationStateDef pop;
    pop.name = "pop";
    pop.duration = 0.5f;
    pop.next = "idle";
    pop.tracks.push_back(Track(AnimatedProperty::Scale, {TrackKey::At(0, 0.f), TrackKey::At(1, 2.f)}));
    AnimationStateDef idle;
    idle.name = "idle";
    idle.loop = true;
    // Keys out of order play in time order.
    idle.tracks.push_back(Track(AnimatedProperty::Rotation, {TrackKey::At(1, 360.f), TrackKey::At(0, 0.f)}));
    idle.tracks.push_back(Track(AnimatedProperty::Alpha, {TrackKey::At(0, 0.5f)}, "Face"));
    machine->AddState(pop);
    machine->AddState(idle);
    // Set after both states were added, yet 0.8 is the rest alpha that the checks below count on.
    face->color = {1, 1, 1, 0.8f};

    Run(0.25f);
    EXPECT_EQ(machine->current(), "pop");
    // Half of pop's 0.5 s has passed, so the scale is halfway from 0 to 2.
    EXPECT_NEAR(machine->transform()->localScale().x, 1, 1e-4f);
    Run(0.5f);  // pop ends at 0.5 s, idle takes the last 0.25 s
    EXPECT_EQ(machine->current(), "idle");
    // The time left over when pop ends goes to idle and is not lost. With no duration set, a pass
    // lasts 1 s, so 0.25 s is a quarter of it and the angle is 360 * 0.25 = 90.
    EXPECT_NEAR(machine->normalizedTime(), 0.25, 1e-6);
    EXPECT_NEAR(Angle(), 90, 1e-3f);
    EXPECT_EQ(machine->transform()->localScale(), Vector3(1, 1, 1));  // back to rest
    EXPECT_NEAR(face->color.a, 0.4f, 1e-6f);                          // rest alpha 0.8 × 0.5

    machine->Play("pop");
    // Pop drives neither the angle nor the face's alpha, so both return to rest as soon as it is
    // played, before any frame.
    EXPECT_NEAR(Angle(), 0, 1e-3f);
    EXPECT_NEAR(face->color.a, 0.8f, 1e-6f);
    // The scale track sets x and y and leaves z at 1.
    EXPECT_EQ(machine->transform()->localScale(), Vector3(0, 0, 1));
}

TEST_F(StatesTest, MissingTargetWarnsOnceAndTheRestPlays) {
    AnimationStateDef s;
    s.name = "wave";
    s.tracks.push_back(Track(AnimatedProperty::Rotation, {TrackKey::At(0, 0.f), TrackKey::At(1, 90.f)}, "Hand"));
    s.tracks.push_back(
        Track(AnimatedProperty::Offset, {TrackKey::At(0, Vector2{0, 0}), TrackKey::At(1, Vector2{0, 64})}));
    machine->AddState(s);
    Run(0.5f);
    // The track after the one with the missing target still plays: half of a 1 s pass gives 64 *
    // 0.5 = 32.
    EXPECT_NEAR(Pos().y, 32, 1e-3f);
    // The run took 32 frames, so a warning for each frame would show here.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log->Contains("no object 'Hand' below 'Mood'"));
}

TEST_F(StatesTest, HeldByAPausedClockOrWhenDisabled) {
    AnimationStateDef s;
    s.name = "spin";
    s.loop = true;
    s.tracks.push_back(Track(AnimatedProperty::Rotation, {TrackKey::At(0, 0.f), TrackKey::At(1, 360.f)}));
    machine->AddState(s);
    Run(0.25f);
    ASSERT_NEAR(machine->normalizedTime(), 0.25, 1e-6);
    // Frames still run at scale 0, but game time stands still and the state with it.
    Time::scale = 0;
    Run(0.5f);
    EXPECT_NEAR(machine->normalizedTime(), 0.25, 1e-6);
    machine->unscaledTime = true;  // interface animations may go on during a pause
    Run(0.25f);
    EXPECT_NEAR(machine->normalizedTime(), 0.5, 1e-6);
    Time::scale = 1;
    // The machine still follows unscaled time here and the scale is back at 1, so only being
    // disabled can hold it.
    machine->set_enabled(false);
    Run(0.5f);
    EXPECT_NEAR(machine->normalizedTime(), 0.5, 1e-6);
}

}  // namespace
