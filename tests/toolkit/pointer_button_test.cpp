// Pointer buttons driven by the mouse through the pointer router: when each trigger mode runs the
// action against the 0.2-second press animation, precise presses spoiled by movement, disabled
// buttons ignoring presses, and the three-layer button's hover and disabled colours.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/time.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/UIButtonBase.h"

using namespace hs;
using namespace hs::toolkit;

namespace {

// Places a 200 by 100 button on the canvas and feeds it mouse frames, watching when its action
// runs, how its scale moves and which status and colours it ends with. MakeButton sets the trigger
// mode before the first frame. The action notes Time::now and the scale at the moment it runs, and
// the tests compare these with values read after the press frame, so the timing checks rest on
// each mouse frame advancing the clock by a sixtieth of a second.
class PointerButtons : public uitest::ToolkitTest {
protected:
    // Builds the plain button unless another type is given. The frame at the away point leaves the
    // pointer off the button, so a later move to the centre counts as entering it.
    template <class B = UIButtonBase>
    B* MakeButton(UIButtonTriggerMode mode) {
        SceneObject* go = Element(canvas->transform(), "Button", {0, 0}, {200, 100});
        go->Add<Image>();
        auto* b = go->Add<B>();
        b->Mode = mode;
        MouseFrame(away);
        return b;
    }
    static float ScaleX(Component* c) { return c->transform()->localScale().x; }
};

TEST_F(PointerButtons, EachTriggerModeFiresAtItsMomentOfThePressAnimation) {
    struct Case {
        UIButtonTriggerMode mode;
        double earliest, latest;  // seconds after the press frame
        float scaleAtFire;        // < 0: somewhere inside the shrink
    };
    // The press animation shrinks and springs back within 0.2 seconds, so its turning point is
    // near 0.1; the window of 0.04 to 0.09 lies in the shrinking half. The end mode is allowed
    // until 0.26, a little over three frames late.
    const Case cases[] = {
        {UIButtonTriggerMode::动画开始, 0, 0, 1.0f},
        {UIButtonTriggerMode::动画中间, 0.04, 0.09, -1},
        {UIButtonTriggerMode::动画结束, 0.2, 0.26, 1.0f},
        {UIButtonTriggerMode::精准按下, 2 / 60.0, 2 / 60.0, 1.0f},  // at the release, two frames on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto* b = MakeButton(c.mode);
        int fired = 0;
        double firedAt = -1;
        float scaleAtFire = 0;
        // The scale has to be noted inside the action, because it is back at 1 by the time the
        // loop below ends.
        b->ClickFun = [&] {
            ++fired;
            firedAt = Time::now;
            scaleAtFire = ScaleX(b);
        };
        MouseFrame(centre);
        MouseFrame(centre, 0, true);
        // Read directly after the press frame, before the clock moves on. An action run within
        // that frame gives a difference of 0, which the 动画开始 row demands.
        double pressedAt = Time::now;
        // One held frame and then the release frame make up the 2 / 60 seconds expected of the
        // precise mode.
        MouseFrame(centre);
        MouseFrame(centre, 0, false);
        float low = 1;
        // Thirty frames are half a second, long enough for the whole 0.2-second animation even in
        // precise mode, where it starts at the release.
        for (int i = 0; i < 30; ++i) {
            MouseFrame(centre);
            low = std::min(low, ScaleX(b));
        }
        ASSERT_EQ(fired, 1);
        EXPECT_GE(firedAt - pressedAt, c.earliest - 1e-6);
        EXPECT_LE(firedAt - pressedAt, c.latest + 1e-6);
        if (c.scaleAtFire > 0) {
            EXPECT_FLOAT_EQ(scaleAtFire, c.scaleAtFire);
        } else {
            // A scale below 0.92 means that at least (1 − 0.92) / (1 − 0.8) = 40 % of the shrink
            // is done, and the lower bound is the smallest size, with a little room for rounding.
            EXPECT_LT(scaleAtFire, 0.92f);
            EXPECT_GT(scaleAtFire, 0.8f - 1e-4f);
        }
        EXPECT_NEAR(low, 0.8f, 0.01f) << "the image shrinks to 80 %";
        EXPECT_FLOAT_EQ(ScaleX(b), 1.0f) << "and springs back";
        EXPECT_EQ(b->Status, UIButtonPointStatus::正常);
        // The next pass puts its button in the same place, so this one has to go first or the two
        // would overlap under the pointer.
        DestroyNow(b->sceneObject());
    }
}

TEST_F(PointerButtons, PrecisePressMovedBeforeReleaseRunsNothingAndDoesNotAnimate) {
    auto* b = MakeButton(UIButtonTriggerMode::精准按下);
    int fired = 0;
    b->ClickFun = [&] { ++fired; };
    MouseFrame(centre);
    MouseFrame(centre, 0, true);
    EXPECT_EQ(b->Status, UIButtonPointStatus::按下);
    EXPECT_FLOAT_EQ(ScaleX(b), 1.0f) << "no animation on the press";
    // Three units are far less than half the button's width of 200, so the pointer is still on the
    // button: the movement alone cancels the press, and it does so before the release.
    MouseFrame(centre + Vector2{3, 0});
    EXPECT_EQ(b->Status, UIButtonPointStatus::正常);
    MouseFrame(centre + Vector2{3, 0}, 0, false);
    for (int i = 0; i < 20; ++i) {
        MouseFrame(centre + Vector2{3, 0});
        EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
    }
    EXPECT_EQ(fired, 0);
}

TEST_F(PointerButtons, TwoQuickPressesFireTwiceAndADisabledButtonIgnoresPresses) {
    auto* b = MakeButton(UIButtonTriggerMode::动画结束);
    int fired = 0;
    b->ClickFun = [&] { ++fired; };
    Click(centre);
    // No idle frames separate the clicks, so the second press does not wait for the first action,
    // due 0.2 seconds after its press. The thirty frames that follow leave time for both.
    Click(centre);
    Idle(30);
    EXPECT_EQ(fired, 2);

    b->Disable(true);
    Click(centre);
    Idle(30);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(b->Status, UIButtonPointStatus::正常);
    EXPECT_FLOAT_EQ(b->ButtonImage->color.a, 0.235f);
    // Calling it without an argument enables the button again, as the cleared flag and the full
    // alpha show.
    b->Disable();
    EXPECT_FALSE(b->IsDisable);
    EXPECT_FLOAT_EQ(b->ButtonImage->color.a, 1.0f);
}

TEST_F(PointerButtons, LayeredButtonHoverAndDisabledColours) {
    auto* b = MakeButton<UIButton>(UIButtonTriggerMode::动画中间);
    b->Group = hs::Ref(b->sceneObject()->Add<UiGroup>());
    // Three different colours, so a layer left in the wrong state cannot match by chance.
    const Color normal{0.1f, 0.2f, 0.3f, 1}, hover{0.9f, 0.8f, 0.7f, 1}, off{0.5f, 0.5f, 0.5f, 1};
    Image* layers[3];
    for (int i = 0; i < 3; ++i) layers[i] = Element(b->transform(), "Layer", {0, 0}, {10, 10})->Add<Image>();
    b->BoxImage = {hs::Ref(layers[0]), normal, hover, off};
    b->BackImage = {hs::Ref(layers[1]), normal, hover, off};
    b->LineImage = {nullptr, normal, hover, off};  // a layer without an image is skipped
    b->DefaultStr = "开";
    b->DisableStr = "关";

    MouseFrame(centre);
    EXPECT_TRUE(b->IsHover);
    EXPECT_EQ(layers[0]->color, hover);

    b->Disable(true);
    EXPECT_FLOAT_EQ(b->Group->alpha, 0.2f);
    EXPECT_EQ(layers[0]->color, off);
    EXPECT_EQ(layers[1]->color, off);
    EXPECT_FLOAT_EQ(b->ButtonImage->color.a, 1.0f) << "the layered button leaves its image's alpha alone";
    // Leaving is not recorded while the button is disabled, so IsHover keeps its earlier value.
    // The pointer returns to the centre before the button is enabled, so the flag and the real
    // position agree again when the hover colours come back.
    MouseFrame(away);
    EXPECT_TRUE(b->IsHover) << "hover changes are ignored while disabled";
    EXPECT_EQ(layers[0]->color, off);
    MouseFrame(centre);

    b->Disable(false);
    EXPECT_FLOAT_EQ(b->Group->alpha, 1.0f);
    EXPECT_EQ(layers[0]->color, hover) << "enabling while hovered restores the hover colours";
    MouseFrame(away);
    EXPECT_EQ(layers[1]->color, normal);
}

}  // namespace
