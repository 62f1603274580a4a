// Pictures of the menu's history window and its settings window (dimmed menu, close button,
// preference switches), drawn off-screen on phone-shaped screens in portrait and landscape. They
// go to $HS_UI_SHOTS when set (to look at them), else to a temporary folder; the test checks that
// every picture was written and that the window is drawn over a dimmed menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/headless_backend.h"
#include "engine/ui/graphic.h"
#include "game/GameSetting.h"
#include "game/HistoryPanel.h"
#include "persistence/GameHistory.h"
#include "scenes/MainScene.h"
#include "tests/scenes/picture_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::game;

namespace {

constexpr uitest::Shape kPhones[] = {{"portrait", 390, 844}, {"landscape", 844, 390}};

class FeelScreens : public uitest::PictureTest {
protected:
    void LoadMenu(int w, int h) {
        ASSERT_TRUE(OpenScreen(w, h));
        Scenes::Register("ShotMenu", [](Scene& s) { hs::scenes::BuildMainScene(s); });
        Scenes::Load("ShotMenu");
        Step(20);
    }
};

TEST_F(FeelScreens, HistoryAndSettingsWindowsOnTheMenu) {
    GameHistoryData& h = GameHistoryData::Shared();
    const float heights[] = {12.5f, 88.4f, 40.1f, 201.7f, 33.0f, 150.2f, 9.8f, 120.0f, 64.4f, 47.5f, 180.9f, 71.3f};
    int i = 0;
    for (float x : heights) {
        对局记录 g{"2026-12-" + std::to_string(10 + i) + " 1" + std::to_string(i % 10) + ":2" + std::to_string(i % 6),
                   x,
                   3 + static_cast<int>(x / 8),
                   static_cast<int>(x / 20),
                   static_cast<int>(x / 40),
                   i % 3 == 0 ? i + 1 : 0};
        ASSERT_TRUE(h.记录(g).ok);
        ++i;
    }
    for (const uitest::Shape& shape : kPhones) {
        SCOPED_TRACE(shape.name);
        LoadMenu(shape.w, shape.h);
        Save(std::string("menu_") + shape.name);
        ASSERT_NE(HistoryPanel::Instance, nullptr);
        HistoryPanel::Instance->打开();
        Step(2);
        Save(std::string("history_recent_") + shape.name);
        HistoryPanel::Instance->显示(true);
        Step(2);
        Save(std::string("history_best_") + shape.name);
        HistoryPanel::Instance->关闭();
        GameSetting* setting = nullptr;
        for (GameSetting* s : FindAll<GameSetting>()) setting = s;
        ASSERT_NE(setting, nullptr);
        setting->窗口动画();
        Step(40);
        EXPECT_TRUE(setting->遮罩->sceneObject()->activeInTree());
        Save(std::string("menu_settings_") + shape.name);
        Scenes::UnloadAll();
    }
}

}  // namespace
