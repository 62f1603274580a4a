// The menu's history: the 历史 button in the row under the start button, its window with the
// last games and the best ones, and the ways to close it.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/HistoryPanel.h"
#include "game/MenuPause.h"
#include "persistence/GameHistory.h"
#include "scenes/MainScene.h"
#include "tests/game/game_fixture.h"
#include "toolkit/EffectButton.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::game;

namespace gametest {
namespace {

// Runs the menu scene in place of the game scene, on the same fixture, so taps, frames and the
// data folder work as in the game's tests. Games are recorded first, then OpenMenu loads the scene
// and hands back its panel.
class HistoryPanelTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Scenes::Register("TestMenu", [](Scene& s) { hs::scenes::BuildMainScene(s); });
    }
    HistoryPanel* OpenMenu() {
        Scenes::Load("TestMenu");
        Step();
        return HistoryPanel::Instance;
    }
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre. Tests pass the result
    // straight to TouchTap, which holds only for objects whose world units are screen pixels.
    static Vector2 Centre(SceneObject* go) {
        Vector3 c[4];
        go->Get<UiRect>()->WorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // Row and column count from 0, while the number shown in column 0 counts from 1: row 1 reads
    // "2".
    static std::string Cell(HistoryPanel* p, size_t row, size_t column) { return p->行[row][column]->text(); }
    static 对局记录 Game(const char* date, float height, int houses, int perfects, int combo, int level) {
        return 对局记录{date, height, houses, perfects, combo, level};
    }
};

// The highest game is neither the first nor the last recorded, so the two orders differ: 20.1, 40,
// 12.5 by date and 40, 20.1, 12.5 by height.
TEST_F(HistoryPanelTest, TheButtonSitsLeftInTheRowUnderStartAndOpensTheLastAndTheBestGames) {
    GameHistoryData& h = GameHistoryData::Shared();
    // Each record must succeed, or the cells below would fail for a reason that has nothing to do
    // with the panel.
    ASSERT_TRUE(h.记录(Game("2026-12-24 09:05", 12.5f, 4, 1, 1, 0)).ok);
    ASSERT_TRUE(h.记录(Game("2026-12-24 21:40", 40, 9, 4, 3, 7)).ok);
    ASSERT_TRUE(h.记录(Game("2026-12-25 08:00", 20.1f, 5, 2, 2, 0)).ok);
    HistoryPanel* panel = OpenMenu();
    ASSERT_NE(panel, nullptr);
    SceneObject* button = FindAny("历史");
    SceneObject* start = FindAny("StartButton");
    ASSERT_NE(button, nullptr);
    EXPECT_LT(Centre(button).x, Centre(start).x) << "on the left";
    EXPECT_LT(Centre(button).y, Centre(start).y) << "under the start button";
    EXPECT_FALSE(panel->打开中());

    TouchTap(Centre(button));
    StepFrames(2);
    ASSERT_TRUE(panel->打开中());
    EXPECT_FALSE(panel->显示最佳());
    // Newest first, each row with its date, height, houses, perfects, combo and level.
    EXPECT_EQ(Cell(panel, 0, 1), "12-25 08:00");
    EXPECT_EQ(Cell(panel, 0, 2), "20.1M");
    EXPECT_EQ(Cell(panel, 1, 0), "2");
    EXPECT_EQ(Cell(panel, 1, 2), "40M");
    EXPECT_EQ(Cell(panel, 1, 3), "9");
    EXPECT_EQ(Cell(panel, 1, 4), "4");
    EXPECT_EQ(Cell(panel, 1, 5), "3");
    EXPECT_EQ(Cell(panel, 1, 6), "7");
    EXPECT_EQ(Cell(panel, 0, 6), "-") << "a free game";
    // Three games fill rows 0 to 2, so row 3 is the first one past the list.
    EXPECT_EQ(Cell(panel, 3, 2), "") << "rows past the list stay empty";
    EXPECT_FALSE(FindAny("Empty")->selfActive());

    TouchTap(Centre(FindAny("最佳")));
    StepFrames(2);
    EXPECT_TRUE(panel->显示最佳());
    EXPECT_EQ(Cell(panel, 0, 2), "40M");
    EXPECT_EQ(Cell(panel, 1, 2), "20.1M");
    EXPECT_EQ(Cell(panel, 2, 2), "12.5M");

    // The ×, and Esc, close it; Esc closes it before it pauses the menu.
    TouchTap(Centre(FindAny("HistoryWindow")->transform()->Find("Panel/关闭")->sceneObject()));
    StepFrames(2);
    EXPECT_FALSE(panel->打开中());
    // Opened by a direct call this time, as the × has just closed it and Esc needs an open window
    // to act on.
    panel->打开();
    Step([] { Input::InjectKey(Key::Escape, true); });
    Step([] { Input::InjectKey(Key::Escape, false); });
    EXPECT_FALSE(panel->打开中());
    // One press of Esc does one thing: it closed the window and did not also reach the pause.
    EXPECT_FALSE(MenuPause::Instance->paused());
}

// Nothing is recorded before the menu opens, so the notice must show and the first row must stay
// blank.
TEST_F(HistoryPanelTest, AnEmptyHistorySaysSo) {
    HistoryPanel* panel = OpenMenu();
    panel->打开();
    Step();
    EXPECT_TRUE(FindAny("Empty")->selfActive());
    EXPECT_EQ(Cell(panel, 0, 2), "");
}

}  // namespace
}  // namespace gametest
