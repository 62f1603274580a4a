// Scene loading: kept objects, async progress, lookups.
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {
class Marker : public Component {
public:
    // Shared by all markers and kept between tests, so SetUp sets it back to zero.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

class SceneLoads : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Marker::destroyed = 0;
        // Each scene builds one object with a marker, so the tests can tell by name and by count
        // which scene's objects are alive.
        Scenes::Register("A", [](Scene& s) { SceneObject::CreateIn(s, "inA")->Add<Marker>(); });
        Scenes::Register("B", [](Scene& s) { SceneObject::CreateIn(s, "inB")->Add<Marker>(); });
    }
};

TEST_F(SceneLoads, KeptObjectSurvivesWhileOldSceneGoes) {
    Scenes::Load("A");
    auto* keeper = SceneObject::Create("Global");
    keeper->Add<Marker>();
    Scenes::KeepAcrossLoads(keeper);
    // A handle and not a raw pointer, because the object is gone after the next load and the test
    // still asks about it.
    Ref<SceneObject> inA(SceneObject::Find("inA"));
    ASSERT_TRUE(inA);
    Scenes::Load("B");
    EXPECT_FALSE(inA);
    // Only the marker from scene A was destroyed; the one on the kept object was not.
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_TRUE(SceneObject::Find("Global"));
    EXPECT_TRUE(SceneObject::Find("inB"));
    EXPECT_EQ(Scenes::Active().name(), "B");
    // The marker on the kept object and the one that scene B just built.
    EXPECT_EQ(FindAll<Marker>().size(), 2u);
}

namespace {
/// Asks for a scene load from its own OnFrame and keeps running after the ask.
class Reloader : public Component {
public:
    static inline bool ranAfterAsk = false;
    void OnFrame() override {
        Scenes::Load("B");
        // Reading the name needs a living object, so this would fail if Load tore the scene down
        // on the spot.
        ranAfterAsk = sceneObject()->name() == "inA";  // still alive: the load waits
    }
};
}  // namespace

TEST_F(SceneLoads, LoadAskedDuringAFrameHappensAtItsEnd) {
    Scenes::Load("A");
    SceneObject::Find("inA")->Add<Reloader>();
    Reloader::ranAfterAsk = false;
    Frames(2);  // OnStart, then the OnFrame that asks
    EXPECT_TRUE(Reloader::ranAfterAsk);
    EXPECT_EQ(Scenes::Active().name(), "B");
    EXPECT_FALSE(SceneObject::Find("inA"));
    // An unknown name throws from the call itself.
    EXPECT_THROW(Scenes::Load("Nope"), std::invalid_argument);
}

TEST_F(SceneLoads, AsyncLoadReportsProgressThenActivates) {
    Scenes::Load("A");
    Scenes::asyncLoadFrames = 3;
    auto op = Scenes::LoadAsync("B");
    std::vector<float> seen;
    // The limit of 20 ends the loop if the load never finishes, and the ASSERT below then reports
    // it.
    while (!op->isDone && seen.size() < 20) {
        Frames(1);
        seen.push_back(op->progress);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(Scenes::Active().name(), "B");
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_GT(seen.size(), 2u) << "the load spreads over frames";
    // Progress is read after each frame, including the one that finishes the load, so the last
    // value must be the full 1.
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST_F(SceneLoads, HeldActivationWaitsAtNinetyPercent) {
    auto op = Scenes::LoadAsync("B");
    // Set before any frame runs, so the load cannot activate first.
    op->activateWhenReady = false;
    Frames(10);
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    op->activateWhenReady = true;
    // One frame is enough once the hold is lifted, since everything but the activation is already
    // done.
    Frames(1);
    EXPECT_TRUE(op->isDone);
}

TEST_F(SceneLoads, UnknownSceneIsAClearError) {
    EXPECT_THROW(Scenes::Load("Nope"), std::invalid_argument);
    // The asynchronous call throws at once too, instead of handing back a load that never
    // finishes.
    EXPECT_THROW(Scenes::LoadAsync("Nope"), std::invalid_argument);
}

TEST_F(SceneLoads, FindByPath) {
    auto* a = SceneObject::Create("Global");
    auto* ui = SceneObject::Create("UI", a->transform());
    SceneObject::Create("High", ui->transform());
    EXPECT_TRUE(SceneObject::Find("/Global/UI/High"));
    // Each part of the path must be a direct child of the one before. "High" sits below "UI", so
    // leaving out that step finds nothing.
    EXPECT_FALSE(SceneObject::Find("/Global/High"));
    // A search from a transform starts at its children, so its own name is not part of the path.
    EXPECT_EQ(a->transform()->Find("UI/High")->name(), "High");
}
}  // namespace
