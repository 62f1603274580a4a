// The loading screen on the headless clock, watched step by step: the bar rises by at most one
// per physics step, never passes the real progress, never falls, reaches 100 and then hides;
// one load at a time; the dots and the loading line.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioFile.h"
#include "audio/AudioSystem.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/GamePause.h"
#include "scenes/StartScene.h"
#include "shell/BasicConfig.h"
#include "shell/Ellipsis.h"
#include "shell/Global.h"
#include "shell/LoadPlane.h"
#include "tests/shell/shell_fixture.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::audio;
using namespace hs::game;

namespace shelltest {
namespace {

class LoadPlaneTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Scenes::Register("Empty", [](Scene&) {});
        Scenes::Register("Other", [](Scene&) {});
    }
    void TearDown() override {
        Scenes::asyncLoadFrames = 3;
        ShellTest::TearDown();
    }
    /// The global objects, and a probe that notes the bar after every step of the screen.
    void Make(std::shared_ptr<BasicConfig> config = nullptr) {
        hs::scenes::EnsureGlobalObjects(config);
        plane = LoadPlane::Instance;
        probe = KeptProbe();
        // The screen hides itself in the step the bar reaches 100, so that step is noted too.
        probe->onStep = [this] {
            if (!plane || (!plane->正在加载() && (shown.empty() || shown.back() == 100))) return;
            shown.push_back(plane->加载进度());
            slider.push_back(static_cast<int>(plane->加载进度条->value()));
        };
    }
    LoadPlane* plane = nullptr;
    StepProbe* probe = nullptr;
    std::vector<int> shown, slider;
};

TEST_F(LoadPlaneTest, AQuickLoadStillFillsTheBarOneStepAtATimeThenHides) {
    Make();
    Global::加载主场景();
    EXPECT_TRUE(plane->sceneObject()->activeInTree());
    EXPECT_TRUE(plane->正在加载());
    ASSERT_TRUE(RunUntil([&] { return !plane->正在加载(); }, 10));
    EXPECT_FALSE(plane->sceneObject()->activeInTree());
    EXPECT_EQ(Scenes::Active().name(), "MainScene");
    ASSERT_GE(shown.size(), 100u);  // at least 100 steps
    EXPECT_EQ(shown.back(), 100);
    for (size_t i = 0; i < shown.size(); ++i) {
        const int before = i == 0 ? 0 : shown[i - 1];
        EXPECT_GE(shown[i], before) << "step " << i << ": the bar fell";
        EXPECT_LE(shown[i] - before, 1) << "step " << i << ": more than 1% in a step";
        EXPECT_EQ(slider[i], shown[i]) << "step " << i;
    }
    EXPECT_EQ(WarningsWith("实际场景加载完成"), 1);
    EXPECT_TRUE(log->Contains("实际加载进度:100"));
    // Hidden, its step no longer runs: the bar stays where it ended until the next load.
    const size_t steps = shown.size();
    StepFrames(30);
    EXPECT_EQ(shown.size(), steps);
    EXPECT_FALSE(plane->AliveTime.On);
}

TEST_F(LoadPlaneTest, ASlowLoadHoldsTheBarAtTheRealProgress) {
    Make();
    Scenes::asyncLoadFrames = 600;  // about ten seconds
    plane->加载场景("Empty");
    StepFrames(240);
    ASSERT_FALSE(shown.empty());
    // 240 of 600 frames give 0.9 × 0.4 = 36%; the bar is there, not at the ~200 steps that passed.
    EXPECT_LE(shown.back(), 36);
    EXPECT_GE(shown.back(), 34);
    EXPECT_TRUE(plane->正在加载());
    ASSERT_TRUE(RunUntil([&] { return !plane->正在加载(); }, 20));
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
}

TEST_F(LoadPlaneTest, ALoadAskedForDuringALoadWaitsItsTurnAndTheSameSceneIsNotLoadedTwice) {
    Make();
    std::vector<std::string> built;
    auto prev = Scenes::onLoaded;
    Scenes::onLoaded = [&](Scene& s) { built.push_back(s.name()); };
    plane->加载场景("Empty");
    Step();
    plane->加载场景("Empty");  // a double tap on the same button
    EXPECT_EQ(WarningsWith("Empty is already loading; the second request is ignored"), 1);
    plane->加载场景("Other");
    EXPECT_EQ(WarningsWith("Empty is still loading; Other loads after it"), 1);
    ASSERT_TRUE(RunUntil([&] { return !plane->正在加载(); }, 20));
    Scenes::onLoaded = prev;
    EXPECT_EQ(built, (std::vector<std::string>{"Empty", "Other"}));
    EXPECT_EQ(Scenes::Active().name(), "Other");
    // Each load filled its own bar from 0: two runs of at least 100 steps, never more than +1.
    const auto restart = std::find(shown.begin() + 1, shown.end(), 0);
    ASSERT_NE(restart, shown.end());
    // The waiting load starts in the very step the first bar reaches 100 (the screen stays up).
    EXPECT_EQ(*(restart - 1), 99);
    EXPECT_GE(restart - shown.begin(), 99);
    EXPECT_GE(shown.end() - restart, 100);
}

TEST_F(LoadPlaneTest, TheSceneUnderTheScreenIsNotBuiltAgainWhileItsBarFillsAndItsMusicPlaysOn) {
    AudioSystem* audio = AudioSystem::CreateKeptAcrossLoads();
    Make();
    std::vector<std::string> built;
    auto prev = Scenes::onLoaded;
    Scenes::onLoaded = [&](Scene& s) { built.push_back(s.name()); };
    Global::加载主场景();
    ASSERT_TRUE(RunUntil([&] { return Scenes::Active().name() == "MainScene" && audio->musicSource->isPlaying(); }, 1));
    ASSERT_TRUE(plane->正在加载()) << "the bar is still filling";
    Global::加载主场景();  // a second tap on the same button, late
    EXPECT_EQ(WarningsWith("MainScene is already loading; the second request is ignored"), 1);
    EXPECT_TRUE(audio->musicSource->isPlaying()) << "the menu's music plays on";
    ASSERT_TRUE(RunUntil([&] { return !plane->正在加载(); }, 10));
    Scenes::onLoaded = prev;
    EXPECT_EQ(built, std::vector<std::string>{"MainScene"});
    EXPECT_TRUE(audio->musicSource->isPlaying());
}

TEST_F(LoadPlaneTest, ALoadThatWaitedItsTurnBeginsInSilence) {
    AudioSystem* audio = AudioSystem::CreateKeptAcrossLoads();
    Make();
    Global::加载主场景();
    Global::加载游戏场景();  // waits for the menu's bar
    ASSERT_TRUE(RunUntil([&] { return Scenes::Active().name() == "MainScene" && audio->musicSource->isPlaying(); }, 1));
    bool began = false, musicAtBegin = true;
    probe->onStep = [&] {
        if (began || plane->目标() != "GameScene") return;
        began = true;
        musicAtBegin = audio->musicSource->isPlaying();
    };
    ASSERT_TRUE(RunUntil([&] { return began; }, 5));
    EXPECT_FALSE(musicAtBegin) << "the menu's music still played as the game's load began";
}

TEST_F(LoadPlaneTest, APauseAskedUnderTheLoadingScreenIntoTheGameNeverFreezesIt) {
    enum class Way { Escape, Back, FocusLostAndBack, FocusAwayPastTheScreen };
    Make();
    for (Way way : {Way::Escape, Way::Back, Way::FocusLostAndBack, Way::FocusAwayPastTheScreen}) {
        SCOPED_TRACE(static_cast<int>(way));
        Application::SetFocused(true);
        const GamePause* before = GamePause::Instance;
        Global::加载游戏场景();
        // The game has arrived under the screen, whose bar is still filling.
        ASSERT_TRUE(RunUntil([before] { return GamePause::Instance && GamePause::Instance != before; }, 1));
        ASSERT_TRUE(plane->正在加载());
        switch (way) {
            case Way::Escape:
            case Way::Back: {
                const Key k = way == Way::Escape ? Key::Escape : Key::Back;
                Step([k] { Input::InjectKey(k, true); });
                Step([k] { Input::InjectKey(k, false); });
                break;
            }
            case Way::FocusLostAndBack:
                Application::SetFocused(false);
                StepFrames(10);
                Application::SetFocused(true);
                break;
            case Way::FocusAwayPastTheScreen: Application::SetFocused(false); break;
        }
        ASSERT_TRUE(RunUntil([&] { return !plane->正在加载(); }, 5)) << "the bar stopped at " << plane->加载进度();
        Step();
        SceneObject* view = FindAny("PauseView");
        if (way == Way::FocusAwayPastTheScreen) {
            // The pause begins as the screen goes, with its view in sight.
            EXPECT_TRUE(GamePause::Instance->paused());
            EXPECT_TRUE(view->activeInTree());
            EXPECT_FALSE(plane->sceneObject()->activeInTree());
            Application::SetFocused(true);
            GamePause::Instance->Resume();
            Step();
        }
        EXPECT_FALSE(GamePause::Instance->paused());
        EXPECT_FALSE(view->activeInTree());
        EXPECT_EQ(Time::scale, 1);
    }
}

TEST_F(LoadPlaneTest, TheLineComesFromTheConfigurationAndTheDotsMoveEveryHalfSecond) {
    auto config = std::make_shared<BasicConfig>();
    config->加载台词 = {"只有一句"};
    Make(config);
    Ellipsis* dots = plane->加载提示.get();
    Text* text = dots->Text.get();
    Scenes::asyncLoadFrames = 600;  // the screen stays up long enough
    plane->加载场景("Empty");
    EXPECT_EQ(text->text(), "只有一句");
    std::vector<std::string> seen;
    int step = 0;
    probe->onStep = [&] {
        ++step;
        if (step % 25 == 0) seen.push_back(text->text());
    };
    while (step < 100) Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"只有一句.", "只有一句..", "只有一句...", "只有一句"}));
}

TEST_F(LoadPlaneTest, WithoutLoadingLinesOnlyTheDotsShow) {
    Make(std::make_shared<BasicConfig>());
    plane->加载场景("Empty");
    EXPECT_EQ(plane->加载提示->Text->text(), "");
    StepFrames(32);  // past 25 steps
    EXPECT_EQ(plane->加载提示->Text->text(), ".");
}

TEST_F(LoadPlaneTest, AChangeOfSceneStopsTheMusicAndTheEffects) {
    AudioSystem* audio = AudioSystem::CreateKeptAcrossLoads();
    Make();
    AudioFile::播放主界面音乐();
    AudioFile::房子堆叠音效();
    Step();
    ASSERT_TRUE(audio->musicSource->isPlaying());
    Global::加载游戏场景();
    EXPECT_FALSE(audio->musicSource->isPlaying());
    EXPECT_FALSE(audio->sfxSource->isPlaying());
    EXPECT_EQ(plane->目标(), "GameScene");
}

}  // namespace
}  // namespace shelltest
