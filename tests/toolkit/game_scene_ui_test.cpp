// The toolkit inside the real game scene, played by touch: a dialog from Game.弹窗 keeps taps
// off the play field until it is answered, Game.提示 stacks toasts, and the settings window
// opens from its button and saves a mute toggle.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/ui/ui.h"
#include "game/Crane.h"
#include "game/Game.h"
#include "game/GameSetting.h"
#include "persistence/PlayersDataController.h"
#include "scenes/GameScene.h"
#include "shell/Global.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"
#include "tests/testing/game_assets_once.h"
#include "toolkit/EffectButton.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::toolkit;
using namespace hs::game;

namespace {

// Loads the real game scene through the scene registry and plays it with injected touches, one
// engine frame per Step. SetUp resets the input, fixes the screen at 720 by 1280 and creates the
// data folder and the data controller before the scene loads; TearDown unloads the scene while
// that folder still exists. The tests find a widget with At, press it with Tap, and read the
// outcome from the window, the callbacks or shared singletons such as Crane::Instance.
class GameSceneUi : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        Application::ResetState();
        Screen::width = 720;
        Screen::height = 1280;
        Global::手机模式 = true;
        data = std::make_unique<hs::testing::ScopedDataFolder>();
        PlayersDataController::CreateKeptAcrossLoads();
        hs::testing::RegisterGameAssetsOnce();
        Scenes::Register("UiGameScene", [](Scene& s) { hs::scenes::BuildGameScene(s); });
        Scenes::Load("UiGameScene");
        Step();
    }
    void TearDown() override {
        Scenes::UnloadAll();
        data.reset();
        Input::Reset();
        EngineTest::TearDown();
    }
    // The input callback runs after BeginFrame and before Engine::Frame, so an injected touch
    // belongs to the frame that is about to be processed.
    void Step(const std::function<void()>& input = {}) {
        Input::BeginFrame(1 / 60.f);
        if (input) input();
        Engine::Frame(1 / 60.f);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Press and release go into separate frames, so the touch is down for one frame before it
    // ends; a tap costs two frames.
    void Tap(Vector2 pos) {
        Step([pos] { Input::InjectTouchBegan(0, pos); });
        Step([pos] { Input::InjectTouchEnded(0, pos); });
    }
    // Layouts are rebuilt first so that the corners are current. Corners 0 and 2 lie opposite each
    // other, so their mean is the centre: (100, 200) and (300, 260) give (200, 230).
    static Vector2 At(Component* c) {
        Layouts::RebuildAll();
        Vector3 corners[4];
        c->sceneObject()->Get<UiRect>()->WorldCorners(corners);
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    static GameSetting* Setting() {
        SceneObject* go = SceneObject::Find("GameSetting");
        return go ? go->Get<GameSetting>() : nullptr;
    }
    const Vector2 field{360, 220};
    std::unique_ptr<hs::testing::ScopedDataFolder> data;
};

TEST_F(GameSceneUi, ADialogKeepsTapsOffTheFieldUntilItIsAnswered) {
    int confirmed = 0;
    PopTip* tip = Game::弹窗("要重新开始吗?", [&] { ++confirmed; });
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Title->text(), "要重新开始吗?");
    EXPECT_EQ(tip->Info->text(), "要重新开始吗?");
    Step();
    Tap(field);
    Steps(5);
    EXPECT_FALSE(Crane::Instance->吊机摆动()) << "the tap went to the dialog's dimmer";
    Tap(At(tip->Button_Success.get()));
    EXPECT_EQ(confirmed, 1);
    Steps(2);
    // Same point and same five frames as the tap made behind the dialog, so the answered dialog is
    // what makes the difference.
    Tap(field);
    Steps(5);
    EXPECT_TRUE(Crane::Instance->吊机摆动());
}

TEST_F(GameSceneUi, ToastsStackUnderTheControllerOfTheScene) {
    ASSERT_NE(TipController::Instance, nullptr);
    // Four toasts are raised with no frame in between and three are counted, so the limit holds at
    // once and not after a later update.
    for (const char* s : {"一", "二", "三", "四"}) Game::提示(s);
    EXPECT_EQ(TipController::Instance->Count(), 3);
}

TEST_F(GameSceneUi, TheSettingsButtonOpensTheWindowAndTheMusicToggleSaves) {
    GameSetting* s = Setting();
    ASSERT_NE(s, nullptr);
    Tap(At(s->设置.get()));
    // Thirty frames are half a second, enough for the slide to end; the toggle's position is read
    // after that because it moves with the window.
    Steps(30);
    EXPECT_TRUE(s->Show);
    EXPECT_FLOAT_EQ(s->Vertical->offset().x, 0);
    Tap(At(s->音乐.get()));
    EXPECT_TRUE(PlayersDataController::Instance->SettingData.音乐静音);
    // A separate record loaded from the file shows that the click was saved and did not just
    // change the controller's copy.
    SettingData reloaded;
    reloaded.Load();
    EXPECT_TRUE(reloaded.音乐静音);
    EXPECT_FALSE(Crane::Instance->吊机摆动()) << "taps on the window do not drop a house";
    // The return button is bound (the lobby itself is the shell's).
    SceneObject* back = SceneObject::Find("Button_返回大厅");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(static_cast<bool>(back->Get<UI_Button>()->ClickFun));
}

}  // namespace
