// An exception out of game code is caught where the engine called it: logged once with the object
// and the call, and everything else in the frame goes on.
#include <stdexcept>
#include <string>

#include "engine/physics/physics.h"
#include "engine/tween/tween.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

/// Throws from the call named in `throwIn`; counts the frame calls it sees.
class Thrower : public Component {
public:
    std::string throwIn;
    int frames = 0;
    // Each callback passes its own name, so one component can fail at whichever point a test
    // picks. The name is part of the message, which lets the log check tell the calls apart.
    void Maybe(const char* call) {
        if (throwIn == call) throw std::runtime_error(std::string("boom in ") + call);
    }
    void OnCreate() override { Maybe("OnCreate"); }
    void OnActivate() override { Maybe("OnActivate"); }
    void OnStart() override { Maybe("OnStart"); }
    void OnFrame() override {
        // Counted before the throw, so that a frame whose call fails is still counted.
        ++frames;
        Maybe("OnFrame");
    }
    void OnLateFrame() override { Maybe("OnLateFrame"); }
    void OnStep() override { Maybe("OnStep"); }
    void OnDeactivate() override { Maybe("OnDeactivate"); }
    void OnDestroy() override { Maybe("OnDestroy"); }
};

class Counter : public Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class ErrorPolicy : public hs::testing::EngineTest {
protected:
    // These tests provoke errors on purpose, so the fixture is told to accept them before the test
    // body runs.
    void SetUp() override {
        EngineTest::SetUp();
        allowErrors = true;
    }
    int Errors() const { return log->Count(LogLevel::Error); }
};

TEST_F(ErrorPolicy, EachLifecycleCallIsCaughtAndNamed) {
    for (const char* call :
         {"OnCreate", "OnActivate", "OnStart", "OnFrame", "OnLateFrame", "OnStep", "OnDeactivate", "OnDestroy"}) {
        SCOPED_TRACE(call);
        // The error count below is meant per call, so what the previous pass logged has to go
        // first.
        log->Clear();
        auto* go = SceneObject::Create(std::string("thrower_") + call);
        // The object is inactive while the component is added, which holds OnCreate back until
        // throwIn is set. On an active object OnCreate would run inside Add, too early to be made
        // to throw.
        go->SetActive(false);
        go->Add<Thrower>()->throwIn = call;
        auto* bystander = SceneObject::Create("bystander")->Add<Counter>();
        // From here to DestroyNow the object goes through the eight calls in the list: activation,
        // three frames with their start and step calls, deactivation and destruction.
        go->SetActive(true);
        Frames(3);
        go->SetActive(false);
        DestroyNow(go);
        // One error is expected even for OnFrame, which throws in each of the three frames.
        EXPECT_EQ(Errors(), 1);
        EXPECT_TRUE(log->Contains(std::string(call) + " of 'thrower_" + call + "' threw: boom in " + call));
        EXPECT_EQ(bystander->frames, 3) << "the rest of the frame went on";
        DestroyNow(bystander->sceneObject());
    }
}

TEST_F(ErrorPolicy, AComponentThatThrowsEveryFrameIsLoggedOnceAndKeepsBeingCalled) {
    auto* t = SceneObject::Create("noisy")->Add<Thrower>();
    t->throwIn = "OnFrame";
    Frames(30);
    EXPECT_EQ(t->frames, 30);
    EXPECT_EQ(Errors(), 1);
    // The counter takes in each throw, while the log keeps only the first from this component and
    // call.
    EXPECT_EQ(EscapedExceptionCount(), 30);
}

// The wait puts the throw into a resumed routine, inside the engine's frame, and not into the
// StartRoutine call of the test.
Routine ThrowAfterAFrame(int* reached) {
    co_await NextFrame();
    ++*reached;
    throw std::logic_error("routine gave up");
}
// Runs until its first wait as soon as it is started, so five frames give 1 + 5 = 6 counts. The
// endless loop shows whether the neighbour's failure stopped it.
Routine CountFrames(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame();
    }
}

TEST_F(ErrorPolicy, AThrowingRoutineEndsAloneAndNamesItsOwner) {
    auto* c = SceneObject::Create("runner")->Add<Counter>();
    int reached = 0, ticks = 0;
    RoutineHandle bad = c->StartRoutine(ThrowAfterAFrame(&reached));
    c->StartRoutine(CountFrames(&ticks));
    Frames(5);
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(bad.running());
    EXPECT_EQ(ticks, 6);  // once at the start, then once per frame
    EXPECT_TRUE(log->Contains("a routine of 'runner' threw: routine gave up"));
    EXPECT_EQ(Errors(), 1);
}

TEST_F(ErrorPolicy, AThrowingTweenCallbackOrSetterStopsOnlyItsOwnWork) {
    auto* owner = SceneObject::Create("tweened")->Add<Counter>();
    float a = 0, b = 0;
    // This tween fails only in its done handler, after its value has reached 1, and its owner
    // supplies the name in the log. The next one fails in its setter and has no owner, so its
    // message names none.
    Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.f, 0.1f).Owner(owner).OnDone([] {
        throw std::runtime_error("done handler failed");
    });
    Tweens::To([&] { return b; }, [](float) { throw std::runtime_error("setter failed"); }, 1.f, 0.1f);
    float c = 0;
    Tweens::To([&] { return c; }, [&](float v) { c = v; }, 1.f, 0.2f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(c, 1.f) << "the third tween ran to its end";
    EXPECT_TRUE(log->Contains("a tween callback of 'tweened' threw: done handler failed"));
    EXPECT_TRUE(log->Contains("a tween's value threw: setter failed"));
    // The failing tweens are removed as well and are not retried on later frames.
    EXPECT_EQ(Tweens::Count(), 0u);
}

class ContactThrower : public Component {
public:
    int seen = 0;
    bool throws = false;
    void OnContactBegin(const Contact&) override {
        ++seen;
        if (throws) throw std::runtime_error("contact handler failed");
    }
};

TEST_F(ErrorPolicy, AThrowingContactHandlerLeavesTheOtherHandlersTheirEvent) {
    auto* ground = SceneObject::Create("ground");
    // The ground's top is at -1 + 0.5 = -0.5, where the underside of the unit box at the origin
    // lies, so contact comes well within the simulated second.
    ground->transform()->set_position({0, -1, 0});
    ground->Add<BoxCollider>()->set_size({10, 1});
    auto* box = SceneObject::Create("box");
    box->Add<RigidBody>();
    box->Add<BoxCollider>()->set_size({1, 1});
    // The throwing handler is added first, ahead of the one that must still get the event.
    auto* first = box->Add<ContactThrower>();
    first->throws = true;
    auto* second = box->Add<ContactThrower>();
    Seconds(1);
    EXPECT_EQ(first->seen, 1);
    EXPECT_EQ(second->seen, 1);
    EXPECT_TRUE(log->Contains("OnContactBegin of 'box' threw: contact handler failed"));
}

}  // namespace
