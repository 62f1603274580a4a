// Pictures of the toolkit in the game scene, drawn off-screen the way a headless run saves its
// screenshot: the settings window with toasts and message tips, and the three dialogs, in a
// portrait and a landscape screen. They go to $HS_UI_SHOTS when set (to look at them), else to
// a temporary folder; the test checks that every picture was written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/game_assets.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/backend.h"
#include "engine/platform/headless_backend.h"
#include "game/Game.h"
#include "game/GameSetting.h"
#include "persistence/PlayersDataController.h"
#include "scenes/GameScene.h"
#include "shell/Global.h"
#include "tests/scenes/picture_fixture.h"
#include "toolkit/EffectButton.h"
#include "toolkit/MessageTip.h"
#include "toolkit/PopTip.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::toolkit;
using namespace hs::game;

namespace {

class Screens : public uitest::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        Global::手机模式 = true;
    }
    void TearDown() override {
        MessageTip::tip_list.clear();
        PictureTest::TearDown();
    }
    /// Loads the game scene on a headless screen of w × h and runs half a second.
    void Load(int w, int h) {
        ASSERT_TRUE(OpenScreen(w, h));
        Scenes::Register("ShotGameScene", [](Scene& s) { hs::scenes::BuildGameScene(s); });
        Scenes::Load("ShotGameScene");
        // What the global object gives every scene: an overlay above everything for message tips.
        SceneObject* global = SceneObject::Create("Global");
        Scenes::KeepAcrossLoads(global);
        global->Add<UiRect>();
        SceneObject* ui = SceneObject::Create("UI", global->transform());
        ui->Add<UiRect>();
        SceneObject* high = SceneObject::Create("High", ui->transform());
        high->Add<UiRect>();
        auto* canvas = high->Add<Canvas>();
        canvas->set_mode(CanvasMode::Overlay);
        canvas->order = 100;
        auto* scale = high->Add<CanvasScale>();
        scale->scaleMode = CanvasScale::ScaleMode::FitScreen;
        scale->designSize = {720, 1280};
        scale->widthHeightBlend = 0.5f;
        Step(30);
    }
    static GameSetting* Setting() {
        SceneObject* go = SceneObject::Find("GameSetting");
        return go ? go->Get<GameSetting>() : nullptr;
    }
};

using uitest::kShapes;
using uitest::Shape;

TEST_F(Screens, SettingsWindow) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape.w, shape.h);
        GameSetting* setting = Setting();
        ASSERT_NE(setting, nullptr);
        setting->窗口动画();
        setting->音效->ChangeStatus(true);
        Step(40);
        Save(std::string("game_settings_") + shape.name);
        DestroyNow(SceneObject::Find("Global"));
        Scenes::UnloadAll();
    }
}

TEST_F(Screens, ToastsAndMessageTips) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape.w, shape.h);
        Game::提示("存档成功!");
        Game::提示("已连续完美堆叠 3 次");
        MessageTip::Tip("欢迎回来");
        Step(60);
        MessageTip::Success("音乐已打开");
        Step(20);
        Game::提示("新纪录! 高度 12.5M");
        Game::提示("第四条提示挤走最早的一条");
        MessageTip::Waring("网络连接不稳定");
        MessageTip::Error("存档失败, 请检查磁盘空间");
        Step(40);
        Save(std::string("game_toasts_") + shape.name);
        DestroyNow(SceneObject::Find("Global"));
        Scenes::UnloadAll();
        MessageTip::tip_list.clear();
    }
}

TEST_F(Screens, Dialogs) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape.w, shape.h);
        ASSERT_NE(Game::弹窗("返回大厅", "确定要返回大厅吗?当前这一局的高度不会保留。", [] {}), nullptr);
        Step(2);
        Save(std::string("game_dialog_") + shape.name);
        DestroyNow(Game::Instance->MainCanvas->transform()
                       ->child(Game::Instance->MainCanvas->transform()->childCount() - 1)
                       ->sceneObject());

        PopTipSystem::弹窗Toggle(Game::Instance->MainCanvas->transform(), "观看广告", "是否观看广告领取奖励?",
                                 [](bool) {});
        Step(2);
        Save(std::string("game_dialog_toggle_") + shape.name);
        DestroyNow(Game::Instance->MainCanvas->transform()
                       ->child(Game::Instance->MainCanvas->transform()->childCount() - 1)
                       ->sceneObject());

        PopTipSystem::弹窗Other(Game::Instance->MainCanvas->transform(), "选择一个奖励领取",
                                {{"金币 ×100", [] {}}, {"钻石 ×5", [] {}}});
        Step(2);
        Save(std::string("game_dialog_other_") + shape.name);
        DestroyNow(SceneObject::Find("Global"));
        Scenes::UnloadAll();
    }
}

}  // namespace
