// Debug lines drawn through the primary camera while the overlay is on, and dropped when expired.
#include "engine/render/debug_overlay.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "tests/testing/engine_fixture.h"

using namespace hs;

namespace {

class DebugOverlayTest : public hs::testing::EngineTest {
protected:
    // The overlay, its switch and the draw list are shared between tests, so each test installs
    // the overlay, turns it on and starts from an empty list.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(720, 1280);
        DebugOverlay::Install();
        DebugOverlay::enabled = true;
        auto* go = SceneObject::Create("MainCamera");
        go->transform()->set_position({0, 0, -10});
        cam = go->Add<Camera>();
        DrawList::Current().Clear();
    }
    // Pruning with a time far in the future expires lines that still have time left, such as the
    // one-second green line, which would otherwise show up in the next test.
    void TearDown() override {
        DebugOverlay::Uninstall();
        DebugOverlay::enabled = false;
        DrawList::Current().Clear();
        DebugLines::Prune(1e9f);
        EngineTest::TearDown();
    }
    Camera* cam = nullptr;
};

TEST_F(DebugOverlayTest, LinesAreProjectedYDownAndLastTheirDuration) {
    cam->orthographic = true;  // 10 units high on 1280 pixels: 128 px per unit
    DebugLines::Add({0, 0, 0}, {1, 1, 0}, Color::red());
    DebugLines::Add({0, 0, 0}, {-1, 0, 0}, Color::green(), 1.0f);
    Frames(1);
    auto lines = DrawList::Current().lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].a, Vector2(360, 640));
    // One unit right is 360 + 128 = 488, and one unit up is 640 - 128 = 512.
    EXPECT_NEAR(lines[0].b.x, 488, 1e-3);
    EXPECT_NEAR(lines[0].b.y, 512, 1e-3) << "world up is screen y down";
    EXPECT_EQ(lines[0].color, Color::red());

    // Emptied so that the next count holds only what the second frame draws.
    DrawList::Current().Clear();
    Frames(1);
    ASSERT_EQ(DrawList::Current().lines().size(), 1u) << "a zero-duration line shows for one frame";
    EXPECT_EQ(DrawList::Current().lines()[0].color, Color::green());
}

TEST_F(DebugOverlayTest, OffOverlayDrawsNothingButStillDropsExpiredLines) {
    DebugOverlay::enabled = false;
    DebugLines::Add({0, 0, 0}, {1, 0, 0});
    // Two frames, because a zero-duration line lives through the first one.
    Frames(2);
    EXPECT_TRUE(DrawList::Current().lines().empty());
    EXPECT_TRUE(DebugLines::All().empty());
}

TEST_F(DebugOverlayTest, SegmentsAreCutAtTheNearPlane) {
    // From behind the camera to in front of it: only the visible part, not a flipped one.
    DebugLines::Add({0, 1, -20}, {0, 1, 0});
    DebugLines::Add({0, 0, -30}, {0, 0, -20});  // wholly behind
    Frames(1);
    auto lines = DrawList::Current().lines();
    ASSERT_EQ(lines.size(), 1u);
    Vector3 far = cam->WorldToScreen({0, 1, 0});
    // WorldToScreen counts y upwards and the draw list downwards, hence the subtraction.
    EXPECT_NEAR(lines[0].b.y, 1280 - far.y, 1e-2);
    EXPECT_LT(lines[0].a.y, 0) << "the near end runs off the top of the screen";
}

}  // namespace
