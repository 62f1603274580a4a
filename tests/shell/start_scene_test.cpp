// The start scene on the headless clock: nothing for 60 physics steps, the notice from the
// 61st, each logo in turn, then the loading screen towards the menu; taps skip ahead.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "scenes/StartScene.h"
#include "shell/Global.h"
#include "shell/LoadPlane.h"
#include "shell/LoginCanvas.h"
#include "tests/shell/shell_fixture.h"

using namespace hs;
using namespace hs::shell;

namespace shelltest {
namespace {

/// Counts its scene starts.
class CountingStart : public StartScene {
public:
    int starts = 0;
    int startedAtStep = -1;
    int steps = 0;
    void OnStep() override {
        ++steps;
        StartScene::OnStep();
    }

protected:
    void 场景启动() override {
        ++starts;
        startedAtStep = steps;
    }
};

TEST_F(ShellTest, TheSceneStartRunsOnceInThe61stStepHoweverLongTheSceneStays) {
    auto* s = SceneObject::Create("Start")->Add<CountingStart>();
    while (s->steps < 500) Step();
    EXPECT_EQ(s->starts, 1);
    EXPECT_EQ(s->startedAtStep, 61);
}

class StartSceneTest : public ShellTest {
protected:
    void Start(const hs::scenes::StartSceneDesign& design = {}) {
        Scenes::Register("TestStart", [design](Scene& s) { hs::scenes::BuildStartScene(s, design); });
        Scenes::Load("TestStart");
        login = hs::Ref(FindFirst<LoginCanvas>());
        ASSERT_TRUE(login);
        logos = login->Logos;
        notice = login->Group.get();
        logo = login->LogoGroup->sceneObject()->Get<Image>();
        probe = KeptProbe();
    }
    bool MenuAsked() const { return LoadPlane::Instance && LoadPlane::Instance->正在加载(); }
    Ref<LoginCanvas> login;
    std::vector<std::shared_ptr<Sprite>> logos;
    UiGroup* notice = nullptr;
    Image* logo = nullptr;
    StepProbe* probe = nullptr;
};

TEST_F(StartSceneTest, TheNoticeStartsInThe61stStepThenEachLogoThenTheLoadingScreen) {
    Start();
    ASSERT_EQ(login->Logos.size(), 3u);
    EXPECT_EQ(logo->sprite, login->Logos[0]);
    EXPECT_EQ(notice->alpha, 0);
    EXPECT_EQ(login->LogoGroup->alpha, 0);
    int startStep = -1;
    probe->onStep = [&] {
        if (startStep < 0 && login && login->当前阶段() != LoginCanvas::阶段::等待) startStep = probe->steps;
    };
    ASSERT_TRUE(RunUntil([&] { return startStep > 0; }, 3));
    EXPECT_EQ(startStep, 61);
    const double t0 = Time::now;
    // The notice: in over 1 s, held 0.5 s, out over 1 s.
    ASSERT_TRUE(RunUntil([&] { return notice->alpha >= 1; }, 2));
    EXPECT_NEAR(Time::now - t0, 1.0, 0.05);
    ASSERT_TRUE(RunUntil([&] { return login->当前阶段() == LoginCanvas::阶段::Logo; }, 3));
    EXPECT_NEAR(Time::now - t0, 2.5, 0.05);
    EXPECT_EQ(notice->alpha, 0);
    // The logos, 2.75 s each, in their order.
    std::vector<std::shared_ptr<Sprite>> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(RunUntil([&] { return login->LogoGroup->alpha >= 1; }, 3)) << "logo " << i;
        seen.push_back(logo->sprite);
        EXPECT_NEAR(Time::now - t0, 2.5 + 2.75 * i + 1.25, 0.1) << "logo " << i;
        ASSERT_TRUE(RunUntil([&] { return login->LogoGroup->alpha <= 0 || MenuAsked(); }, 3));
    }
    EXPECT_EQ(seen, logos);
    ASSERT_TRUE(RunUntil([&] { return MenuAsked(); }, 1));
    // Each tween sequence starts on the frame after it is made: a frame of 1/60 s per stage.
    EXPECT_NEAR(Time::now - t0, 2.5 + 3 * 2.75, 0.1);
    EXPECT_EQ(LoadPlane::Instance->目标(), "MainScene");
    // 场景启动 runs once: staying longer starts nothing again.
    ASSERT_TRUE(RunUntil([&] { return Scenes::Active().name() == "MainScene"; }, 5));
}

TEST_F(StartSceneTest, WithoutLogosTheMenuLoadsRightAfterTheNotice) {
    hs::scenes::StartSceneDesign d;
    d.logos.clear();
    Start(d);
    ASSERT_TRUE(RunUntil([&] { return MenuAsked(); }, 6));
    EXPECT_NEAR(Time::now, 61 * 0.02 + 2.5, 0.06);
}

TEST_F(StartSceneTest, TapsSkipTheNoticeAndEachLogoSoTheMenuComesInUnderASecond) {
    Start();
    StepFrames(3);
    const double t0 = Time::realNow;
    int taps = 0;
    std::vector<std::shared_ptr<Sprite>> skipped;
    while (!MenuAsked() && taps < 10) {
        if (login->当前阶段() == LoginCanvas::阶段::Logo) skipped.push_back(logo->sprite);
        Tap();
        ++taps;
        StepFrames(4);
    }
    EXPECT_TRUE(MenuAsked());
    EXPECT_EQ(taps, 4);  // the wait and the notice, then three logos
    EXPECT_EQ(skipped, logos);
    EXPECT_LT(Time::realNow - t0, 1.0);
    // More taps on the loading screen change nothing.
    Tap();
    EXPECT_EQ(WarningsWith("is still loading"), 0);
}

}  // namespace
}  // namespace shelltest
