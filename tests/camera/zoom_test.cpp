// Field-of-view zoom on the map scene: wheel steps, the pinch, the limits (also given in the
// wrong order), the largest view of a map, and the smoothing that never overshoots.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/camera/map_fixture.h"

using namespace hs;
using namespace hs::camera;
using maptest::MapSceneTest;

namespace {

void Wheel(float notches) { Input::InjectScroll({0, notches}); }

TEST_F(MapSceneTest, WheelMovesTheTargetWithinItsLimitsAndTheViewEasesWithoutOvershoot) {
    Load(/*phone=*/false);
    const float start = cam->fov;
    EXPECT_FLOAT_EQ(zoom->目标视野(), start);
    Step([] { Wheel(0.05f); });  // axis 0.005: ignored
    EXPECT_FLOAT_EQ(zoom->目标视野(), start);
    Step([] { Wheel(5); });  // axis 0.5: 5 degrees narrower
    EXPECT_NEAR(zoom->目标视野(), start - 5, 1e-4f);
    EXPECT_TRUE(drag->回归中()) << "a wheel step restarts the return";
    float last = cam->fov;
    for (int i = 0; i < 60; ++i) {
        Step();
        EXPECT_LE(cam->fov, last + 1e-5f);
        EXPECT_GE(cam->fov, zoom->目标视野() - 1e-5f);
        last = cam->fov;
    }
    EXPECT_NEAR(cam->fov, start - 5, 0.05f);
    // Far past either limit: held at the limit.
    for (int i = 0; i < 20; ++i) Step([] { Wheel(30); });
    EXPECT_FLOAT_EQ(zoom->目标视野(), zoom->最小视野);
    for (int i = 0; i < 40; ++i) Step([] { Wheel(-30); });
    EXPECT_FLOAT_EQ(zoom->目标视野(), zoom->最大视野);
    // Limits given the wrong way round are used in order.
    zoom->最小视野 = 70;
    zoom->最大视野 = 30;
    Step([] { Wheel(-300); });
    EXPECT_FLOAT_EQ(zoom->目标视野(), 70);
    Step([] { Wheel(300); });
    EXPECT_FLOAT_EQ(zoom->目标视野(), 30);
    // Zoomed out, the view still keeps inside the map.
    StepSeconds(1);
    const Vector2 v = drag->相机视野大小();
    const Rect r = drag->世界边界矩形();
    if (v.x < r.width) {
        EXPECT_GE(CamPos().x - v.x * 0.5f, r.minX() - 1e-3f);
    }
}

// A mouse wheel is a mouse wheel in touch mode too (a desktop run in phone mode), and it does
// not cut short a pinch that is under way.
TEST_F(MapSceneTest, TheWheelZoomsInTouchModeToo) {
    Load(/*phone=*/true);
    const float start = zoom->目标视野();
    Step([] { Wheel(5); });
    EXPECT_NEAR(zoom->目标视野(), start - 5, 1e-4f);
    EXPECT_TRUE(drag->回归中());
    Step([] { Input::InjectTouchBegan(1, {400, 360}); });
    Step([] { Input::InjectTouchBegan(2, {600, 360}); });
    ASSERT_EQ(zoom->状态, 缩放状态::开始缩放);
    Step([] { Wheel(5); });
    EXPECT_EQ(zoom->状态, 缩放状态::开始缩放) << "the pinch goes on";
    EXPECT_NEAR(zoom->目标视野(), start - 5, 1e-4f);
}

TEST_F(MapSceneTest, PinchCountsOnlyFingerBAndEndsWhenAFingerLifts) {
    Load(/*phone=*/true);
    const float start = zoom->目标视野();
    Step([] { Input::InjectTouchBegan(1, {400, 360}); });
    Step([] { Input::InjectTouchBegan(2, {600, 360}); });
    ASSERT_EQ(zoom->状态, 缩放状态::开始缩放);
    EXPECT_FALSE(follow->IsBind);
    // Finger A alone: nothing.
    Step([] { Input::InjectTouchMoved(1, {300, 360}); });
    EXPECT_FLOAT_EQ(zoom->目标视野(), start);
    // B spreads 20 pixels from where A began: 10 degrees narrower.
    Step([] { Input::InjectTouchMoved(2, {620, 360}); });
    EXPECT_NEAR(zoom->目标视野(), start - 10, 1e-3f);
    // B onto A's starting point: the distance is 0, the target stays a number inside the limits.
    Step([] { Input::InjectTouchMoved(2, {400, 360}); });
    EXPECT_TRUE(std::isfinite(zoom->目标视野()));
    EXPECT_FLOAT_EQ(zoom->目标视野(), zoom->最大视野);
    Step([] { Input::InjectTouchMoved(2, {400.5f, 360}); });
    EXPECT_TRUE(std::isfinite(zoom->目标视野()));
    Step([] { Input::InjectTouchEnded(2, {400, 360}); });
    Step();  // the ended touch is listed for its own frame; the next one has a single finger
    EXPECT_EQ(zoom->状态, 缩放状态::空闲);
    EXPECT_TRUE(drag->回归中());
    Step([] { Input::InjectTouchEnded(1, {300, 360}); });
    StepSeconds(2.2f);
    EXPECT_TRUE(follow->IsBind);
}

TEST_F(MapSceneTest, LargestViewOfAMap) {
    Load(/*phone=*/true);
    cam->transform()->set_position({0, 0, -10});
    cam->set_aspect(2);
    EXPECT_FLOAT_EQ(zoom->计算最大视野(Rect{0, 0, 20, 10}), 54);
    EXPECT_FLOAT_EQ(zoom->最大视野, 54);
    EXPECT_TRUE(log->Contains("W:20,H:10,D:10,A:2"));
    // A camera on the map's plane has no finite view of it: the limit stays, with an error.
    cam->transform()->set_position({0, 0, 0});
    allowErrors = true;
    EXPECT_FLOAT_EQ(zoom->计算最大视野(Rect{0, 0, 20, 10}), 54);
    cam->ResetAspect();
}

}  // namespace
