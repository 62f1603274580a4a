// Animated views on the headless clock: hidden places by side, size and pivot; a view that starts
// hidden fading in while its parts slide and its chained parts following the first; closing all
// at once; the static switch; closing on a click outside the view's target.
#include <gtest/gtest.h>

#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/UIView.h"

using namespace hs;
using namespace hs::util;
using namespace hs::toolkit;

namespace {

TEST(ViewHidePlaces, EachSidePutsTheNearestEdgeOnTheScreenEdge) {
    struct Case {
        HideDirection d;
        Vector2 size, pivot;
        Vector3 expected;
    };
    const Vector3 show{10, 20, 0};
    const Case cases[] = {
        {HideDirection::下, {300, 200}, {0.5f, 0.5f}, {10, -100, 0}},
        {HideDirection::上, {300, 200}, {0.5f, 0.5f}, {10, 1180, 0}},
        {HideDirection::左, {300, 200}, {0.5f, 0.5f}, {-1110, 20, 0}},
        {HideDirection::右, {300, 200}, {0, 0.5f}, {960, 20, 0}},
        // Stretched parts: size 0 or less counts as the screen plus the size.
        {HideDirection::左, {-20, 200}, {0.5f, 0.5f}, {-(1900 * 0.5f + 960), 20, 0}},
        {HideDirection::上, {300, 0}, {0.5f, 1}, {10, 2160, 0}},
    };
    for (const Case& c : cases) {
        Vector3 got = UIView::HidePlace(c.d, show, c.size, c.pivot);
        EXPECT_FLOAT_EQ(got.x, c.expected.x) << static_cast<int>(c.d);
        EXPECT_FLOAT_EQ(got.y, c.expected.y) << static_cast<int>(c.d);
    }
}

class Views : public uitest::ToolkitTest {
protected:
    // A hidden-at-start view with a part A sliding from the left that is followed by B (from below)
    // and C (from the right).
    void SetUp() override {
        ToolkitTest::SetUp();
        root = Element(canvas->transform(), "View", {0, 0}, {800, 600});
        root->SetActive(false);
        view = root->Add<UIView>();
        view->InitShow = false;
        a = Element(root->transform(), "A", {0, 100}, {300, 200});
        b = Element(root->transform(), "B", {-150, -150}, {200, 200});
        c = Element(root->transform(), "C", {150, -150}, {200, 200});
        for (SceneObject* go : {a, b, c}) go->Add<Image>();
        ViewChild first{hs::Ref(a), HideDirection::左};
        ViewChild below{hs::Ref(b), HideDirection::下};
        ViewChild right{hs::Ref(c), HideDirection::右};
        below.EndEvent = {[this] { ++belowArrived; }};
        first.NextChilds = {below, right};
        view->Childs = {first};
        root->SetActive(true);
        MouseFrame(away);
    }
    static Vector2 At(SceneObject* go) { return go->Get<UiRect>()->offset(); }
    SceneObject *root = nullptr, *a = nullptr, *b = nullptr, *c = nullptr;
    UIView* view = nullptr;
    int belowArrived = 0;
};

TEST_F(Views, HiddenAtStartThenOpensWithItsChain) {
    EXPECT_EQ(view->Status, ShowStatus::隐藏);
    EXPECT_FALSE(view->IsShow);
    EXPECT_FLOAT_EQ(view->Group->alpha, 0);
    EXPECT_FALSE(view->Group->blocksPointer);
    ASSERT_EQ(view->allChilds().size(), 3u);
    EXPECT_FLOAT_EQ(At(a).x, -(300 * 0.5f + 960));
    EXPECT_FLOAT_EQ(At(b).y, -100);
    EXPECT_FLOAT_EQ(At(c).x, 200 * 0.5f + 960);

    view->Show();
    EXPECT_EQ(view->Status, ShowStatus::动画中);
    Seconds(0.2f);
    EXPECT_GT(view->Group->alpha, 0.3f);
    EXPECT_LT(view->Group->alpha, 0.8f);
    EXPECT_GT(At(a).x, -1110);
    EXPECT_LT(At(a).x, 0);
    EXPECT_FLOAT_EQ(At(b).y, -100) << "B waits for A";
    Seconds(0.25f);  // A and the fade are done (0.35 s); B and C have just started
    EXPECT_EQ(view->Status, ShowStatus::展示);
    EXPECT_FLOAT_EQ(view->Group->alpha, 1);
    EXPECT_TRUE(view->Group->blocksPointer);
    EXPECT_FLOAT_EQ(At(a).x, 0);
    EXPECT_LT(At(b).y, -100) << "B is on its way from -100 to -150";
    EXPECT_GT(At(b).y, -150);
    EXPECT_LT(At(c).x, 1060);
    EXPECT_GT(At(c).x, 150);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(At(b).y, -150);
    EXPECT_FLOAT_EQ(At(c).x, 150);
    EXPECT_EQ(belowArrived, 1);
}

TEST_F(Views, ClosingMovesEveryPartAtOnceAndTheStaticSwitchRefusesMidway) {
    view->Show();
    Seconds(1);
    view->Close();
    Seconds(0.1f);
    EXPECT_LT(At(a).x, 0);
    EXPECT_GT(At(b).y, -150) << "every part leaves together";
    Seconds(0.2f);
    EXPECT_EQ(view->Status, ShowStatus::隐藏);
    EXPECT_FLOAT_EQ(At(a).x, -1110);
    EXPECT_FLOAT_EQ(At(b).y, -100);
    EXPECT_FLOAT_EQ(view->Group->alpha, 0);
    EXPECT_EQ(belowArrived, 2) << "a part's end event runs on closing too";

    view->StaticSwitch = true;
    view->Show();
    Seconds(0.1f);
    view->Close();
    EXPECT_TRUE(view->IsShow) << "a static view closes only from fully shown";
    Seconds(1);
    EXPECT_EQ(view->Status, ShowStatus::展示);
}

TEST_F(Views, AClickOutsideTheTargetClosesTheView) {
    view->ClickOff.On = true;
    view->ClickOff.RayCastTarget = hs::Ref(a);
    SceneObject* inside = Element(a->transform(), "Inside", {0, 0}, {50, 50});
    inside->Add<Image>();
    view->Show();
    Seconds(1);
    Vector2 aCentre{400, 400};         // A sits 100 above the middle of the 800 × 600 screen
    Click(aCentre + Vector2{100, 0});  // on A
    Click(aCentre + Vector2{5, 5});    // on its child
    Seconds(0.5f);
    EXPECT_TRUE(view->IsShow);
    Click({790, 590});  // empty space
    EXPECT_FALSE(view->IsShow);
}

}  // namespace
