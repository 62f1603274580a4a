// Camera drag on the map scene: the mouse's hold delay, the finger's immediate drag, the
// grabbed point staying under the pointer, the bounds, and the hand-back to the follow target.
#include <gtest/gtest.h>

#include "tests/camera/map_fixture.h"

using namespace hs;
using namespace hs::camera;
using maptest::MapSceneTest;

namespace {

// Each test loads the scene, feeds pointer events through Step one frame at a time, and then reads
// the drag state, the camera position and the follow binding. A drag takes the camera off its
// follow target, and its release starts a pending return that puts the camera back, so several
// tests count frames on either side of those waits. The clamp test injects no input: it sets the
// area's corners and the axis flags itself, has the limits recalculated, and then asks for the
// clamped position.
TEST_F(MapSceneTest, MouseClickShorterThanTheDelayMovesNothingAHoldDrags) {
    Load(/*phone=*/false);
    ASSERT_EQ(drag->模式, 操控模式::鼠标);
    const Vector3 start = CamPos();
    const Vector2 p{500, 300};
    Step([&] {
        Input::InjectMousePosition(p);
        Input::InjectMouseButton(0, true);
    });
    // Fifteen frames are 0.25 s, and the pointer travels 60 pixels in them, so only the hold time
    // can keep the camera still.
    for (int i = 1; i <= 15; ++i) Step([&] { Input::InjectMousePosition({p.x + i * 4.f, p.y}); });
    Step([] { Input::InjectMouseButton(0, false); });
    // Forty more frames, about 0.67 s, outlast the delay, so a wait left running by the released
    // press would show up here as a drag.
    StepFrames(40);
    EXPECT_EQ(drag->状态, 拖拽状态::空闲);
    EXPECT_NEAR(Vector3::Distance(CamPos(), start), 0, 1e-4f);

    // Held past the delay: the drag starts where the pointer is then, and that world point
    // stays under the pointer as it moves.
    Step([&] {
        Input::InjectMousePosition(p);
        Input::InjectMouseButton(0, true);
    });
    // With the press frame this makes 19 frames held, about 0.32 s, and the state is still idle.
    // The delay ends somewhere in the next 19 frames.
    StepSeconds(0.3f);
    EXPECT_EQ(drag->状态, 拖拽状态::空闲);
    const Vector2 later{520, 310};
    // The pointer moves during the wait, so the press position and the position at the start of
    // the drag are different points.
    Step([&] { Input::InjectMousePosition(later); });
    StepSeconds(0.3f);
    ASSERT_EQ(drag->状态, 拖拽状态::开始拖拽);
    // Starting a drag only records the grabbed point; the camera moves once the pointer does.
    EXPECT_NEAR(Vector3::Distance(CamPos(), start), 0, 1e-4f);
    const Vector3 grabbed = drag->touchStart;
    const Vector2 to{420, 260};
    Step([&] { Input::InjectMousePosition(to); });
    EXPECT_GT(Vector3::Distance(CamPos(), start), 0.5f);
    // Under uses the camera as it stands after the move, so it gives back the grabbed point only
    // if the camera shifted by the matching distance.
    const Vector3 under = Under(to);
    EXPECT_NEAR(under.x, grabbed.x, 1e-3f);
    EXPECT_NEAR(under.y, grabbed.y, 1e-3f);
    EXPECT_FLOAT_EQ(CamPos().z, start.z);
    EXPECT_FALSE(follow->IsBind);

    // Released: a press within 2 seconds drags at once.
    Step([] { Input::InjectMouseButton(0, false); });
    EXPECT_EQ(drag->状态, 拖拽状态::空闲);
    EXPECT_TRUE(drag->回归中());
    // Sixty frames stay inside the return's wait. The next press must drag in its own frame, with
    // no hold delay.
    StepSeconds(1);
    Step([] { Input::InjectMouseButton(0, true); });
    EXPECT_EQ(drag->状态, 拖拽状态::开始拖拽);
    Step([] { Input::InjectMouseButton(0, false); });
}

TEST_F(MapSceneTest, TwoSecondsAfterADragTheCameraGoesBackToItsTarget) {
    Load(/*phone=*/true);
    const Vector3 home = CamPos();
    EXPECT_TRUE(follow->IsBind);
    Step([] { Input::InjectTouchBegan(3, {600, 300}); });
    for (int i = 1; i <= 10; ++i) Step([i] { Input::InjectTouchMoved(3, {600 - i * 20.f, 300 - i * 10.f}); });
    Step([] { Input::InjectTouchEnded(3, {400, 200}); });
    const Vector3 moved = CamPos();
    EXPECT_GT(Vector3::Distance(moved, home), 1.f);
    // This runs 108 frames; the 0.4 s further down add 24, for 2.2 s in all. The two checks
    // therefore stand on either side of the two-second return.
    StepSeconds(1.8f);
    EXPECT_NEAR(Vector3::Distance(CamPos(), moved), 0, 1e-4f) << "stays while the return is pending";
    EXPECT_TRUE(drag->回归中());
    StepSeconds(0.4f);
    EXPECT_TRUE(follow->IsBind);
    EXPECT_FALSE(drag->回归中());
    EXPECT_NEAR(Vector3::Distance(CamPos(), home), 0, 1e-3f);
}

TEST_F(MapSceneTest, FingersTwoAtOnceNeverDragASecondOneDoesNotEndTheDrag) {
    Load(/*phone=*/true);
    // Both touches begin inside one Step, so no frame sees a single finger that could start a
    // drag.
    Step([] {
        Input::InjectTouchBegan(1, {500, 300});
        Input::InjectTouchBegan(2, {700, 300});
    });
    EXPECT_EQ(drag->状态, 拖拽状态::空闲);
    Step([] {
        Input::InjectTouchEnded(1, {500, 300});
        Input::InjectTouchEnded(2, {700, 300});
    });
    // An ended touch is still listed in its own frame, so these frames clear the list before the
    // next finger lands.
    StepFrames(2);

    Step([] { Input::InjectTouchBegan(1, {500, 300}); });
    ASSERT_EQ(drag->状态, 拖拽状态::开始拖拽);
    Step([] { Input::InjectTouchBegan(2, {800, 500}); });
    // The drag finger moves while the second one is down, and the drag has to carry on with it.
    Step([] { Input::InjectTouchMoved(1, {480, 300}); });
    EXPECT_EQ(drag->状态, 拖拽状态::开始拖拽);
    // The other finger leaving does not end it; the drag finger leaving does.
    Step([] { Input::InjectTouchEnded(2, {800, 500}); });
    StepFrames(2);
    EXPECT_EQ(drag->状态, 拖拽状态::开始拖拽);
    Step([] { Input::InjectTouchEnded(1, {480, 300}); });
    EXPECT_EQ(drag->状态, 拖拽状态::空闲);
}

TEST_F(MapSceneTest, ADragFarPastTheEdgeStopsWithTheViewInsideTheBufferedBounds) {
    Load(/*phone=*/true);
    // Drag the map far to the right and down: the camera heads left and up.
    Step([] { Input::InjectTouchBegan(0, {100, 100}); });
    // The finger ends at x = 100 + 30 × 40 = 1300, beyond the 1280-pixel screen, and only 90
    // pixels lower in y.
    for (int i = 1; i <= 30; ++i) Step([i] { Input::InjectTouchMoved(0, {100 + i * 40.f, 100 - i * 3.f}); });
    const Vector2 v = drag->相机视野大小();
    const Rect r = drag->世界边界矩形();
    // The view's left edge is the camera's x less half the view width. It rests inside the area by
    // the buffer, a fraction of the view's width rather than a fixed distance.
    EXPECT_NEAR(CamPos().x - v.x * 0.5f, r.minX() + v.x * drag->边界缓冲, 1e-3f);
    // The vertical travel is short and need not reach the limit, so the top edge is checked
    // against a range and not an exact value.
    EXPECT_GE(CamPos().y + v.y * 0.5f, r.minY());
    EXPECT_LE(CamPos().y + v.y * 0.5f, r.maxY() - v.y * drag->边界缓冲 + 1e-3f);
    Step([] { Input::InjectTouchEnded(0, {1300, 10}); });
}

TEST_F(MapSceneTest, TheClampPinsCentresKeepsZAndSkipsDisabledAxes) {
    Load(/*phone=*/true);
    struct Case {
        const char* name;
        float left, right, bottom, top;  // world area
        bool x, y;                       // axes limited
        Vector3 target, want;
    };
    cam->transform()->set_position({0, 0, -10});
    cam->fov = 50;
    // The camera stands 10 units from the plane, so the view is 2 × 10 × tan(25°), about 9.33
    // units high; at 16:9 it is about 16.58 wide.
    const float h = 20 * std::tan(25 * 0.017453292f), w = h * cam->aspect();
    // In the first row the area is 8 by 4, smaller than the view, so the camera goes to its centre
    // (2, 1). In the left edge row x stops at -50 + 0.83 + 8.29, about -40.88.
    const Case cases[] = {
        {"view wider and taller than the area: centre", -2, 6, -1, 3, true, true, {40, -40, 7}, {2, 1, -10}},
        {"empty area: every limited axis at 0", 0, 0, 0, 0, true, true, {5, 6, 1}, {0, 0, -10}},
        {"left edge stops at xMin plus the buffer",
         -50,
         50,
         -50,
         50,
         true,
         true,
         {-49, 0, 0},
         {-50 + w * 0.05f + w * 0.5f, 0, -10}},
        {"right edge stops at xMax less the buffer",
         -50,
         50,
         -50,
         50,
         true,
         true,
         {49, 49, 0},
         {50 - w * 0.05f - w * 0.5f, 50 - h * 0.05f - h * 0.5f, -10}},
        {"disabled axes keep the target", 0, 0, 0, 0, false, false, {5, 6, 1}, {5, 6, -10}},
        {"inside: unchanged", -50, 50, -50, 50, true, true, {3, -4, 0}, {3, -4, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the corners first keeps one case's area from leaking into the next.
        drag->四角 = {};
        drag->四角.左下角 = {c.left, c.bottom, 0};
        drag->四角.右上角 = {c.right, c.top, 0};
        drag->启用X限制 = c.x;
        drag->启用Y限制 = c.y;
        // The limits are recalculated after the corners and flags change and before a position is
        // clamped.
        drag->重新计算限制位置();
        const Vector3 got = drag->计算限制位置(c.target);
        EXPECT_NEAR(got.x, c.want.x, 1e-3f);
        EXPECT_NEAR(got.y, c.want.y, 1e-3f);
        // The targets carry z values of 7, 1 and 0, yet the result keeps the camera's own z.
        EXPECT_FLOAT_EQ(got.z, -10);
    }
    // With a 10-unit view and a 0.05 buffer the left edge never goes below xMin + 0.5.
    cam->orthographic = true;
    // The orthographic size is half the view's height, so the height is 10 / aspect and the width
    // is 10.
    cam->orthoSize = 5 / cam->aspect();
    drag->四角 = {};
    drag->四角.左下角 = {-30, -30, 0};
    drag->四角.右上角 = {30, 30, 0};
    drag->启用X限制 = drag->启用Y限制 = true;
    drag->重新计算限制位置();
    ASSERT_NEAR(drag->相机视野大小().x, 10, 1e-3f);
    // The centre stops at -30 + 0.5 + 5 = -24.5; taking off half the width gives the edge at
    // -29.5.
    EXPECT_NEAR(drag->计算限制位置({-100, 0, 0}).x - 5, -29.5f, 1e-3f);
}

TEST_F(MapSceneTest, ReturnWhileTheBindingIsOnChangesNothing) {
    Load(/*phone=*/true);
    drag->延迟回归();
    // Binding by hand while the return is pending makes 视野回归 find the camera already following. It
    // then leaves both the pending state and the timer as they were.
    follow->IsBind = true;
    drag->视野回归();
    EXPECT_TRUE(drag->回归中());
    EXPECT_TRUE(drag->Timer().On);
}

}  // namespace
