// Panels and pop-up dialogs, clicked through the pointer router: hiding against destroying, the
// mask, the red dot; the three dialogs with their callbacks, the check box, the order of the
// custom button row, and a dialog whose holder is hidden.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/template.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/EffectButton.h"
#include "toolkit/Panel.h"
#include "toolkit/PopTip.h"

using namespace hs;
using namespace hs::toolkit;

namespace {

// Opens panels and dialogs on the fixture's canvas and closes them by clicking real screen
// positions. MakePanel puts a small panel together by hand, while the dialogs come from
// PopTipSystem; both get a mouse frame before they are clicked. Closing may destroy the object, so
// several tests take a Ref beforehand, which tells a hidden object from a destroyed one
// afterwards. Callbacks write to local counters or a list, so a missing call and a repeated one
// both show.
class Dialogs : public uitest::ToolkitTest {
protected:
    /// The screen point at the centre of an element (the overlay canvas spans the screen).
    Vector2 At(Component* c) {
        Layouts::RebuildAll();
        Vector3 corners[4];
        c->sceneObject()->Get<UiRect>()->WorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    // The point is worked out before the click because the click may destroy the element. The
    // extra frame reuses that saved point, and closing has taken effect by the time the test
    // looks.
    void ClickOn(Component* c) {
        Vector2 p = At(c);
        Click(p);
        MouseFrame(p);
    }
    /// The names of the active children of the dialog's button row, in order.
    static std::vector<std::string> Row(PopTip* tip) {
        std::vector<std::string> out;
        for (int i = 0; i < tip->Main->childCount(); ++i) {
            SceneObject* go = tip->Main->child(i)->sceneObject();
            // Inactive children remain under Main but are not part of the visible row, so they
            // must not appear in the comparison.
            if (!go->selfActive()) continue;
            auto* b = go->Get<UI_Button>();
            // A child without a UI_Button or without a caption is listed by its object name, so an
            // unexpected element shows up in a failed comparison and no null is followed.
            out.push_back(b && b->ButtonText ? b->ButtonText->text() : go->name());
        }
        return out;
    }
};

/// A window with a close button in its corner and, when asked, a mask behind it.
Panel* MakePanel(Transform* parent, bool withMask, bool hideMode) {
    // The batch lives until the function returns, so it covers the button references and the hide
    // mode as well as the creation of the objects.
    CreateBatch batch;
    SceneObject* root = SceneObject::Create("Panel", parent);
    root->Add<UiRect>()->set_extraSize({800, 600});
    // Stays null when no mask is asked for, and ClickMask then refers to nothing.
    Button* mask = nullptr;
    if (withMask) {
        SceneObject* m = SceneObject::Create("Mask", root->transform());
        m->Add<UiRect>()->set_extraSize({800, 600});
        m->Add<Image>();
        mask = m->Add<Button>();
    }
    // Created after the mask and under the same parent, so it is drawn above it: clicks inside the
    // 300 by 200 window go to the window, and the mask gets those around it.
    SceneObject* window = SceneObject::Create("Window", root->transform());
    window->Add<UiRect>()->set_extraSize({300, 200});
    window->Add<Image>();
    SceneObject* close = SceneObject::Create("Close", window->transform());
    auto* rt = close->Add<UiRect>();
    rt->set_extraSize({40, 40});
    // The button is 40 wide and high, so its outer edges lie at 130 + 20 = 150 and 80 + 20 = 100,
    // exactly half the window's width and height.
    rt->set_offset({130, 80});
    close->Add<Image>();
    auto* closeButton = close->Add<Button>();
    auto* p = root->Add<Panel>();
    p->ClickMask = hs::Ref(mask);
    p->CloseButton = {hs::Ref(closeButton)};
    p->隐藏模式 = hideMode;
    return p;
}

TEST_F(Dialogs, ClosingHidesInHideModeAndDestroysOtherwise) {
    for (bool hideMode : {true, false}) {
        SCOPED_TRACE(hideMode ? "hide mode" : "destroy");
        Panel* p = MakePanel(canvas->transform(), false, hideMode);
        Ref<SceneObject> go(p->sceneObject());
        int shows = 0;
        // Counted over the panel's whole life in hide mode: it is built, gets its first frames, is
        // closed and is shown again, and the callback has then run once.
        p->AddStartFun([&] { ++shows; });
        MouseFrame(away);
        // Without a mask a click beside the window does nothing.
        Click({50, 50});
        MouseFrame(away);
        ASSERT_TRUE(go && go->selfActive());
        ClickOn(p->CloseButton[0].get());
        if (hideMode) {
            ASSERT_TRUE(go);
            EXPECT_FALSE(go->selfActive());
            p->显示面板();
            EXPECT_TRUE(go->selfActive());
            EXPECT_EQ(shows, 1);
            // Hide mode leaves the panel alive, so it is removed by hand before the next pass
            // builds another on the same canvas.
            DestroyNow(go.get());
        } else {
            EXPECT_FALSE(go) << "closed for good";
        }
    }
}

TEST_F(Dialogs, TheMaskClosesThePanel) {
    Panel* p = MakePanel(canvas->transform(), true, true);
    MouseFrame(away);
    // The same point that closes nothing in the test without a mask closes the panel here.
    Click({50, 50});
    EXPECT_FALSE(p->sceneObject()->selfActive());
}

TEST_F(Dialogs, RedDotHidesAtFirstAndWheneverItsPanelShows) {
    Panel* p = MakePanel(canvas->transform(), false, true);
    UIPanel* ui = nullptr;
    UI_RedDot* dot = nullptr;
    {
        CreateBatch batch;
        SceneObject* d = SceneObject::Create("RedDot", canvas->transform());
        d->Add<UiRect>()->set_extraSize({20, 20});
        d->Add<Image>();
        dot = d->Add<UI_RedDot>();
        ui = p->sceneObject()->Add<UIPanel>();
        ui->Panel = hs::Ref(p);
        ui->关闭按钮 = p->CloseButton[0];
        ui->红点 = hs::Ref(dot);
    }
    MouseFrame(away);
    // Nothing has told the dot to hide; it is already off after the first frame and stays so until
    // 显示 is called.
    EXPECT_FALSE(dot->shown());
    dot->显示();
    EXPECT_TRUE(dot->shown());
    // The panel is still visible at this point, so the call itself clears the dot and no change
    // from hidden to shown is needed.
    p->显示面板();
    EXPECT_FALSE(dot->shown());
    // The UIPanel's close button closes through the panel (hide mode: hidden, not gone).
    ClickOn(ui->关闭按钮.get());
    EXPECT_FALSE(p->sceneObject()->selfActive());
}

TEST_F(Dialogs, ConfirmRunsTheCallbackOnceAndCloses) {
    int runs = 0;
    PopTip* tip = PopTipSystem::弹窗(canvas->transform(), "提示", "确定要离开吗?", [&] { ++runs; });
    Ref<SceneObject> go(tip->sceneObject());
    MouseFrame(away);
    EXPECT_EQ(tip->Title->text(), "提示");
    EXPECT_EQ(tip->Info->text(), "确定要离开吗?");
    EXPECT_FALSE(tip->Toggle->sceneObject()->selfActive()) << "the check box is hidden";
    EXPECT_EQ(Row(tip), (std::vector<std::string>{"确定", "取消"}));
    // Answering destroys the dialog, so tip must not be used after this click; the Ref taken
    // earlier is what can still be asked.
    ClickOn(tip->Button_Success.get());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(go);
}

TEST_F(Dialogs, CloseAndHidingTheHolderEndTheDialogWithoutTheCallback) {
    int runs = 0;
    // Both dialogs count into the same variable, so the single check at the end covers the close
    // button and the hidden holder together.
    PopTip* closed = PopTipSystem::弹窗(canvas->transform(), "t", "i", [&] { ++runs; });
    Ref<SceneObject> closedGo(closed->sceneObject());
    MouseFrame(away);
    ClickOn(closed->Button_Close.get());
    EXPECT_FALSE(closedGo);

    SceneObject* holder = Element(canvas->transform(), "Holder", {0, 0}, {800, 600});
    PopTip* hidden = PopTipSystem::弹窗(holder->transform(), "t", "i", [&] { ++runs; });
    Ref<SceneObject> hiddenGo(hidden->sceneObject());
    MouseFrame(away);
    // Deactivating the parent takes the dialog out of the active tree, and a dialog that loses its
    // place this way is destroyed, not kept for later.
    holder->SetActive(false);
    MouseFrame(away);
    EXPECT_FALSE(hiddenGo);
    // Switching the holder on again must not bring the dialog's callback to life, so runs is
    // checked after this.
    holder->SetActive(true);
    MouseFrame(away);
    EXPECT_EQ(runs, 0);
}

TEST_F(Dialogs, TheCheckBoxStateReachesTheCallback) {
    for (bool tick : {false, true}) {
        SCOPED_TRACE(tick ? "ticked" : "not ticked");
        // A list catches three mistakes in one comparison: a wrong value, no call at all and a
        // second call.
        std::vector<bool> got;
        PopTip* tip =
            PopTipSystem::弹窗Toggle(canvas->transform(), "提示", "今天不再提醒?", [&](bool on) { got.push_back(on); });
        MouseFrame(away);
        EXPECT_TRUE(tip->Toggle->sceneObject()->activeInTree());
        // The other pass leaves the box untouched and expects false, which also shows that it
        // starts unticked.
        if (tick) ClickOn(tip->Toggle.get());
        ClickOn(tip->Button_Success.get());
        EXPECT_EQ(got, std::vector<bool>{tick});
    }
}

TEST_F(Dialogs, CustomButtonsLineUpBeforeCloseAndEachRunsOnce) {
    int first = 0, second = 0;
    PopTip* tip = PopTipSystem::弹窗Other(canvas->transform(), "选择一个奖励",
                                          {{"金币", [&] { ++first; }}, {"钻石", [&] { ++second; }}});
    Ref<SceneObject> go(tip->sceneObject());
    MouseFrame(away);
    EXPECT_EQ(Row(tip), (std::vector<std::string>{"金币", "钻石", "取消"}));
    EXPECT_EQ(tip->Title->text(), "");
    // Left to right on screen too.
    std::vector<float> xs;
    // Children are visited in hierarchy order, so rising x values mean that this order is also the
    // order on screen.
    for (int i = 0; i < tip->Main->childCount(); ++i)
        if (tip->Main->child(i)->sceneObject()->selfActive()) xs.push_back(At(tip->Main->child(i)).x);
    // Fatal on purpose: the comparisons below index three entries.
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_LT(xs[0], xs[1]);
    EXPECT_LT(xs[1], xs[2]);
    // The close button is the last child, so the one before it is the last custom button, 钻石.
    // Counting from the end works however many inactive children come earlier.
    ClickOn(tip->Main->child(tip->Main->childCount() - 2)->sceneObject()->Get<Pop_OtherBtn>());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(go);
}

}  // namespace
