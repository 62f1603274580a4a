// Effect buttons driven by the mouse through the pointer router: hover grow and its easing,
// phone mode, the click punch and its sound, buttons that are not interactable, the toggle's
// order of action and state, and the disabled look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/EffectButton.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::toolkit;

namespace {

class EffectButtons : public uitest::ToolkitTest {
protected:
    template <class B = BtnEffectManager>
    B* MakeButton(const std::string& name = "Button", std::shared_ptr<Sprite> picture = nullptr) {
        SceneObject* go = Element(canvas->transform(), name, {0, 0}, {200, 100});
        go->Add<Image>()->sprite = std::move(picture);
        go->Add<Button>();
        auto* b = go->Add<B>();
        // The pointer starts outside the button, so a later frame at `centre` counts as entering
        // it.
        MouseFrame(away);  // creation and first frame
        return b;
    }
    static float ScaleX(Component* c) { return c->transform()->localScale().x; }
};

TEST_F(EffectButtons, HoverGrowsWithBackOutAndLeavingShrinks) {
    auto* b = MakeButton();
    MouseFrame(centre);
    EXPECT_TRUE(b->是否悬停);
    // The overshoot is gone by the last frame, so the largest scale is gathered frame by frame.
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        MouseFrame(centre);
        peak = std::max(peak, ScaleX(b));
    }
    EXPECT_FLOAT_EQ(ScaleX(b), 1.2f);
    EXPECT_GT(peak, 1.2f) << "back-out overshoots before it settles";
    MouseFrame(away);
    EXPECT_FALSE(b->是否悬停);
    Idle(20);
    EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
}

TEST_F(EffectButtons, EnteringTwiceStartsOneGrowTween) {
    auto* b = MakeButton();
    // Calls the effect directly, without the pointer. The count is taken after the first call and
    // so includes its tween; a second one running beside it would raise the number.
    b->悬停效果(true);
    size_t tweens = Tweens::Count();
    b->悬停效果(true);
    EXPECT_EQ(Tweens::Count(), tweens);
}

TEST_F(EffectButtons, ClickPunchesAroundTheScaleOfTheHoverStateAndSounds) {
    struct Case {
        bool hovered;
        float rest;
    };
    // Each pass makes its own button and differs only in the scale the punch should return to: 1.2
    // under the pointer, 1.0 away from it.
    for (Case c : {Case{true, 1.2f}, Case{false, 1.0f}}) {
        SCOPED_TRACE(c.hovered ? "hovered" : "not hovered");
        auto* b = MakeButton();
        int clicks = 0;
        b->ClickFun = [&] { ++clicks; };
        if (c.hovered) {
            for (int i = 0; i < 20; ++i) MouseFrame(centre);
        }
        // Press and release are separate frames, and the click is expected once the release has
        // been handled.
        MouseFrame(centre, 0, true);
        MouseFrame(centre, 0, false);
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(UiSounds()) << "the click cue plays on the interface channel";
        // Starts above any scale the button reaches, so the first sample replaces it.
        float low = 10;
        for (int i = 0; i < 15; ++i) {
            // In the second case the pointer leaves straight after the release, so the scale
            // settles at 1.0 instead of growing to 1.2.
            MouseFrame(c.hovered ? centre : away);
            low = std::min(low, ScaleX(b));
        }
        EXPECT_LT(low, c.rest - 0.01f) << "the punch dips below where it was set";
        // Together the two bounds keep the dip between 0.01 and 0.1 deep: from a rest of 1.2 the
        // lowest scale lies between 1.1 and 1.19, with a small allowance for rounding.
        EXPECT_GT(low, c.rest - 0.1f - 1e-4f);
        EXPECT_NEAR(ScaleX(b), c.rest, 1e-4f);
        // The next pass builds a button in the same place and listens for its own click cue, so
        // this button and any sound still playing must go first.
        DestroyNow(b->sceneObject());
        audio->UISource->Stop();
    }
}

TEST_F(EffectButtons, PhoneModeNeverHoversButClicksStillPunchAndSound) {
    // Static rather than part of the button, so it is set before the button exists and holds for
    // all the frames below.
    Global::手机模式 = true;
    auto* b = MakeButton();
    for (int i = 0; i < 20; ++i) MouseFrame(centre);
    EXPECT_FALSE(b->是否悬停);
    EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);
    MouseFrame(centre, 0, true);
    MouseFrame(centre, 0, false);
    EXPECT_TRUE(UiSounds());
    MouseFrame(centre);
    // Sampled one frame after the release, while the punch is still under way; later the scale
    // would be back at 1.0.
    EXPECT_LT(ScaleX(b), 1.0f);
}

TEST_F(EffectButtons, OwnSoundReplacesTheClickCue) {
    auto* b = MakeButton();
    int sounds = 0;
    // With a sound of its own the button calls this once per click and leaves the interface
    // channel silent.
    b->Audio = [&] { ++sounds; };
    Click(centre);
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(UiSounds());
}

TEST_F(EffectButtons, NotInteractableShowsNothingAndActsNotButExitEndsAnEarlierHover) {
    auto* b = MakeButton();
    int clicks = 0;
    b->ClickFun = [&] { ++clicks; };
    // Switched off while the pointer is still away, so the hover never begins and the scale has
    // nothing to return from.
    b->button()->set_interactable(false);
    for (int i = 0; i < 20; ++i) MouseFrame(centre);
    EXPECT_FALSE(b->是否悬停);
    Click(centre);
    MouseFrame(centre);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(UiSounds());
    EXPECT_FLOAT_EQ(ScaleX(b), 1.0f);

    // Hovered while it could be used, then made unusable: leaving still ends the hover.
    MouseFrame(away);
    // Switched on again with the pointer outside, so the next frame at `centre` is a fresh entry
    // that does start the hover.
    b->button()->set_interactable(true);
    MouseFrame(centre);
    EXPECT_TRUE(b->是否悬停);
    // Being unusable blocks the start of a hover but not its end; otherwise the button would stay
    // in its hover look after the pointer left.
    b->button()->set_interactable(false);
    MouseFrame(away);
    EXPECT_FALSE(b->是否悬停);
}

TEST_F(EffectButtons, HoverTintsAndSwapsThePicture) {
    auto normal = Resources::Load<Sprite>("Sprite/UI/button");
    auto hover = Resources::Load<Sprite>("Sprite/UI/button_pressed");
    // The button is made with the normal picture already showing, which is the one it must go back
    // to after the hover.
    auto* b = MakeButton("Button", normal);
    b->图片变化 = true;
    b->悬浮后图片 = hover;
    b->颜色变化 = true;
    b->悬浮后颜色 = Color{1, 0.5f, 0, 1};
    for (int i = 0; i < 20; ++i) MouseFrame(centre);
    EXPECT_EQ(b->Image->sprite, hover);
    // Green shows the tint at work: it goes from 1 to 0.5 under the pointer and back to 1
    // afterwards.
    EXPECT_FLOAT_EQ(b->Image->color.g, 0.5f);
    // No explicit move away here: the idle frames themselves are expected to end the hover and
    // restore both picture and colour.
    Idle(20);
    EXPECT_EQ(b->Image->sprite, normal);
    EXPECT_FLOAT_EQ(b->Image->color.g, 1.0f);
}

TEST_F(EffectButtons, ChangeButtonRunsItsActionBeforeItFlips) {
    auto* b = MakeButton<ChangeButton>();
    b->未激活状态 = hs::Ref(Element(b->transform(), "Off", {0, 0}, {10, 10}));
    b->激活状态 = hs::Ref(Element(b->transform(), "On", {0, 0}, {10, 10}));
    // Puts the toggle in a known off state once both child objects are assigned, so the click
    // below must turn it on.
    b->ChangeStatus(false);
    std::vector<bool> seen;
    // Records the state as the action sees it. One click from off leaves a single false here,
    // while On reads true afterwards.
    b->ClickFun = [&] { seen.push_back(b->On); };
    Click(centre);
    EXPECT_EQ(seen, std::vector<bool>{false}) << "ClickFun saw the state before the flip";
    EXPECT_TRUE(b->On);
    EXPECT_TRUE(b->激活状态->selfActive());
    EXPECT_FALSE(b->未激活状态->selfActive());
    // ChangeStatus sets the state without the action.
    b->ChangeStatus(false);
    // Still the one entry from the click, so setting the state directly did not run ClickFun.
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_TRUE(b->未激活状态->selfActive());
    EXPECT_FALSE(b->激活状态->selfActive());
}

TEST_F(EffectButtons, DisableDimsAndSwitchesTheCaption) {
    auto* bare = MakeButton<UI_Button>("Bare");
    bare->Image->color = Color{0.2f, 0.4f, 0.6f, 1};
    bare->Disable(true);
    // Only alpha changes; the red, green and blue set above are kept, so a tinted button keeps its
    // hue while dimmed.
    EXPECT_EQ(bare->Image->color, (Color{0.2f, 0.4f, 0.6f, 0.235f}));
    // Without an argument the call restores the normal look, bringing alpha back to 1.
    bare->Disable();
    EXPECT_FLOAT_EQ(bare->Image->color.a, 1.0f);

    // With a caption assigned, Disable also swaps its text and dims it; the button above has none
    // and must work without it.
    auto* captioned = MakeButton<UI_Button>("Captioned");
    captioned->ButtonText = hs::Ref(captioned->sceneObject()->Add<Text>());
    captioned->默认文字 = "开始";
    captioned->失效文字 = "未解锁";
    captioned->Disable(true);
    EXPECT_EQ(captioned->ButtonText->text(), "未解锁");
    EXPECT_FLOAT_EQ(captioned->ButtonText->color.a, 0.235f);
    EXPECT_TRUE(captioned->是否失效);
    // Looks only: the button still clicks.
    int clicks = 0;
    captioned->ClickFun = [&] { ++clicks; };
    // Fires the click event directly, without the pointer, to show that the action still runs
    // while the button looks disabled.
    captioned->button()->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    captioned->Disable(false);
    EXPECT_EQ(captioned->ButtonText->text(), "开始");
    EXPECT_FLOAT_EQ(captioned->ButtonText->color.a, 1.0f);
}

}  // namespace
