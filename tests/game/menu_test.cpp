// The main menu and the road through the game, headless: the record line, the twenty level
// buttons, and a whole walk start → menu → level button → game → return → menu with one global
// object all the way.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioSystem.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/platform/application.h"
#include "engine/platform/backend.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/DialogueController.h"
#include "game/GamePause.h"
#include "game/GameSetting.h"
#include "game/GameSystem.h"
#include "game/LevelProgress.h"
#include "game/LevelRun.h"
#include "game/LevelUpController.h"
#include "game/Levels.h"
#include "game/MainScene.h"
#include "game/MenuPause.h"
#include "game/SelectGameLevel.h"
#include "persistence/PlayersDataController.h"
#include "scenes/GameScene.h"
#include "scenes/MainScene.h"
#include "scenes/StartScene.h"
#include "shell/Global.h"
#include "shell/LoadPlane.h"
#include "tests/game/game_fixture.h"
#include "toolkit/EffectButton.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::audio;
using namespace hs::toolkit;
using namespace hs::game;

namespace gametest {
namespace {

// Fixture for tests that walk between scenes. Clicks are invoked on the button components
// themselves, and the scene change that follows runs over many frames, so a test that clicks its
// way into a scene waits with Arrived() before it looks at anything there.
class MenuTest : public GameSceneTest {
protected:
    // The base fixture is set up first. The flag is a function static, so the scenes are
    // registered once per process, although SetUp runs again for each test.
    void SetUp() override {
        GameSceneTest::SetUp();
        static bool registered = false;
        if (!registered) {
            hs::scenes::RegisterScenes();
            registered = true;
        }
    }
    // No LoadPlane at all counts as not loading, so this can be asked in scenes loaded directly
    // with Scenes::Load.
    bool Loading() const { return LoadPlane::Instance && LoadPlane::Instance->正在加载(); }
    // Waits for both the scene's name and the end of the loading screen, since the new scene can
    // be active while LoadPlane is still at work. Returns false if that has not happened within
    // the limit of 15.
    bool Arrived(const std::string& scene) {
        return RunUntil([&] { return Scenes::Active().name() == scene && !Loading(); }, 15);
    }
    // The level buttons in the order of the grid's children, so index i is level i + 1. Children
    // already marked for destruction and those without a UI_Button are skipped. The grid must
    // exist: call this only with the menu loaded. The pointers belong to the loaded scene, so
    // fetch them again after each load.
    std::vector<UI_Button*> LevelButtons() const {
        auto* grid = FindFirst<GridLayout>();
        std::vector<UI_Button*> out;
        for (auto& c : grid->sceneObject()->children())
            if (!c->destroyRequested())
                if (auto* b = c->Get<UI_Button>()) out.push_back(b);
        return out;
    }
    /// Progress in which every level is open (levels 1 to 19 cleared).
    static void OpenAllLevels() {
        // One star is enough to count as cleared, and clearing a level opens the one after it, so
        // the loop can stop at 19: that record opens level 20.
        for (int level = 1; level < 20; ++level) 关卡进度::Instance().记录成绩(level, 100, 1);
    }
    /// Clicks a button the way a player's tap does (its click runs the ClickFun).
    static void Click(UI_Button* b) { b->button()->onClick.Invoke(); }
    static size_t Globals() { return FindAll<Global>(true).size(); }
    // Counts log entries of Warning level whose message contains the part; errors and plain
    // messages with the same text do not count.
    int WarningsWith(const std::string& part) const {
        int n = 0;
        for (const auto& e : log->entries)
            if (e.type == LogLevel::Warning && e.message.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(MenuTest, TheRecordLineShowsTheBestHeightInTheGeneralFormat) {
    struct Case {
        float best;
        const char* text;
    };
    // Whole numbers lose their decimals (12 gives "12m") while 12.5 keeps its one, and a record of
    // 0 is still shown as "0m" rather than left blank.
    for (Case c : {Case{0, "吉尼斯纪录:  0m"}, Case{12.5f, "吉尼斯纪录:  12.5m"}, Case{12, "吉尼斯纪录:  12m"},
                   Case{358.9f, "吉尼斯纪录:  358.9m"}}) {
        EXPECT_EQ(MainScene::纪录文本(c.best), c.text);
        // The record is stored before the scene loads, so the label on screen must come from the
        // saved data; the check above covers only the formatting function.
        PlayersDataController::Instance->SettingData.最高记录 = c.best;
        Scenes::Load("MainScene");
        Step();
        ASSERT_NE(MainScene::Instance, nullptr);
        EXPECT_EQ(MainScene::Instance->最高纪录->text(), c.text) << c.best;
    }
}

TEST_F(MenuTest, TheGridGetsExactlyTwentyLevelButtonsThatStoreTheirZeroBasedLevel) {
    OpenAllLevels();
    Scenes::Load("MainScene");
    auto* grid = FindFirst<GridLayout>();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->transform()->Find("Placeholder"), nullptr);  // placed by the scene
    // Two frames pass before counting: the placeholder is still there straight after the load and
    // has to give way to the buttons.
    Step();
    Step();
    std::vector<UI_Button*> buttons = LevelButtons();
    ASSERT_EQ(buttons.size(), 20u);
    // LevelButtons() leaves out children that are about to go, so the raw child count is compared
    // too; only both being 20 shows that nothing but the buttons remains.
    EXPECT_EQ(grid->sceneObject()->children().size(), 20u);  // the placeholder is gone
    struct Case {
        size_t index;
        const char* label;
        int level;
    };
    for (Case c : {Case{0, "1", 0}, Case{9, "10", 9}, Case{19, "20", 19}}) {
        ASSERT_NE(buttons[c.index]->ButtonText, nullptr);
        EXPECT_EQ(buttons[c.index]->ButtonText->text(), c.label);
    }
    // The last button is labelled "20" but stores 19: labels count from 1, the saved level from 0.
    Click(buttons[19]);
    EXPECT_EQ(PlayersDataController::Instance->PlayersSaveData.当前关卡, 19);
    EXPECT_TRUE(log->Contains("19"));
    EXPECT_TRUE(Loading());
    EXPECT_EQ(LoadPlane::Instance->目标(), "GameScene");
    // The load begun by the click has to finish before the menu is loaded directly, or the two
    // scene changes would overlap.
    ASSERT_TRUE(Arrived("GameScene"));
    Scenes::Load("MainScene");
    Step();
    Step();
    // The buttons are looked up again because the earlier vector points into the menu scene that
    // has been unloaded. Storing 0 must replace the 19 left by the first click.
    Click(LevelButtons()[0]);
    EXPECT_EQ(PlayersDataController::Instance->PlayersSaveData.当前关卡, 0);
}

TEST_F(MenuTest, TheGridShowsLocksStarsAndTheNextLevelAndALockedButtonStartsNothing) {
    // Only level 1 is cleared, which yields each state at once: 1 is passed with two stars, 2 is
    // playable and marked as next, 3 and everything after it stay locked.
    关卡进度::Instance().记录成绩(1, 90, 2);
    Scenes::Load("MainScene");
    StepFrames(2);
    std::vector<UI_Button*> buttons = LevelButtons();
    ASSERT_EQ(buttons.size(), 20u);
    // Takes the level counted from 1 and turns it into the vector's index. It gives null for a
    // button without a view, which the loop checks before using it.
    auto view = [&](int level) { return buttons[level - 1]->sceneObject()->Get<LevelButtonView>(); };
    using S = LevelButtonView::状态;
    struct Case {
        int level;
        S state;
        int stars;
        bool next;
    };
    for (Case c : {Case{1, S::已通过, 2, false}, Case{2, S::可玩, 0, true}, Case{3, S::未解锁, 0, false},
                   Case{20, S::未解锁, 0, false}}) {
        ASSERT_NE(view(c.level), nullptr);
        EXPECT_EQ(view(c.level)->state(), c.state) << "level " << c.level;
        EXPECT_EQ(view(c.level)->stars(), c.stars) << "level " << c.level;
        EXPECT_EQ(view(c.level)->next(), c.next) << "level " << c.level;
    }
    // Index 1 is the second star, the last one that a two-star result has to show.
    EXPECT_TRUE(view(1)->星星[1]->sceneObject()->activeInTree());
    EXPECT_FALSE(view(3)->数字->sceneObject()->activeInTree());  // the lock in the number's place
    // 7 is a marker that no click here would write: button 3 would store 2 if it were open.
    // Finding 7 afterwards shows that the locked button left the saved level alone, and not just
    // that no load began.
    PlayersDataController::Instance->PlayersSaveData.当前关卡 = 7;
    Click(buttons[2]);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(PlayersDataController::Instance->PlayersSaveData.当前关卡, 7);
    EXPECT_TRUE(log->Contains("第 3 关未解锁：先通过第 2 关"));
}

// The level grid, its stars and the next level's ring stay inside the level panel, under its
// title, and clear of the row of secondary buttons under 开始游戏 (历史 on the left now; the
// middle and right places come later), upright and on its side (screen pixels, y up).
TEST_F(MenuTest, TheLevelGridFitsUnderTheRowOfSecondaryButtonsOnPhonesOfBothShapes) {
    struct Box {
        float l, b, r, t;
    };
    // Corner 0 is taken as the lower left and corner 2 as the upper right, which holds for
    // rectangles that are not rotated.
    auto box = [](Component* c) {
        Vector3 k[4];
        c->Get<UiRect>()->WorldCorners(k);
        return Box{k[0].x, k[0].y, k[2].x, k[2].y};
    };
    // Both helpers accept shared edges: a part may lie exactly on the panel's border, and two
    // boxes that only touch still count as apart.
    auto inside = [](Box in, Box out) { return in.l >= out.l && in.r <= out.r && in.b >= out.b && in.t <= out.t; };
    auto apart = [](Box a, Box b) { return a.r <= b.l || b.r <= a.l || a.t <= b.b || b.t <= a.b; };
    for (int level = 1; level <= 3; ++level) 关卡进度::Instance().记录成绩(level, 100, 3);  // stars on row 1, ring on 4
    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{1170, 2532}, Shape{2532, 1170}, Shape{720, 1280}}) {
        // The viewport is set before the load so that the scene is laid out for this shape from
        // its first frame.
        SetScreenViewport(shape.w, shape.h);
        Scenes::Load("MainScene");
        StepFrames(2);
        const std::string at = std::to_string(shape.w) + "x" + std::to_string(shape.h);
        SceneObject* panel = FindAny("LevelPanel");
        SceneObject* history = FindAny("历史");
        ASSERT_TRUE(panel && history) << at;
        const Box p = box(panel->transform());
        const Box h = box(history->transform());
        const Box title = box(panel->transform()->Find("Title"));
        // With y pointing up, the bottom of the history button must be higher than the top of the
        // panel.
        EXPECT_GT(h.b, p.t) << at << ": the secondary row stays above the panel";
        std::vector<UI_Button*> buttons = LevelButtons();
        ASSERT_EQ(buttons.size(), 20u) << at;
        for (size_t i = 0; i < buttons.size(); ++i) {
            auto* v = buttons[i]->sceneObject()->Get<LevelButtonView>();
            // The button itself comes first, then the ring and the stars; the overlap check below
            // relies on this order.
            std::vector<Box> parts{box(buttons[i]), box(v->光圈.get())};
            for (const hs::Ref<Image>& star : v->星星) parts.push_back(box(star.get()));
            for (Box part : parts) {
                EXPECT_TRUE(inside(part, p)) << at << ": level " << i + 1 << " leaves the panel";
                // One pixel of tolerance for rounding in the layout.
                EXPECT_LE(part.t, title.b + 1) << at << ": level " << i + 1 << " reaches into the title";
            }
            // The stars and the ring touch no other level's button.
            for (size_t j = 0; j < buttons.size(); ++j) {
                if (j == i) continue;
                // Starts at 1 to skip the button itself, so only the ring and the stars are tested
                // against the other buttons.
                for (size_t k = 1; k < parts.size(); ++k) {
                    EXPECT_TRUE(apart(parts[k], box(buttons[j]))) << at << ": level " << i + 1 << " on " << j + 1;
                }
            }
        }
    }
    // The viewport outlasts scene loads, so the upright 720x1280 shape is put back for whatever
    // runs next.
    SetScreenViewport(720, 1280);
}

TEST_F(MenuTest, TheStartButtonPlaysTheEndlessGameAfterALevelWasChosen) {
    Scenes::Load("MainScene");
    StepFrames(2);
    Click(LevelButtons()[0]);
    // 待玩关卡 counts from 1, with 0 for the endless game, unlike 当前关卡, which holds 0 for this same
    // button.
    EXPECT_EQ(关卡选择::待玩关卡, 1);
    ASSERT_TRUE(Arrived("GameScene"));
    ASSERT_NE(LevelRun::Instance, nullptr);
    EXPECT_EQ(LevelRun::Instance->关卡, 1);
    Scenes::Load("MainScene");
    ASSERT_TRUE(Arrived("MainScene"));
    StepFrames(2);
    // The level chosen earlier is still set when the menu comes back. The start button has to
    // reset it, or the next game would get a LevelRun again.
    Click(MainScene::Instance->Button_开始游戏.get());
    ASSERT_TRUE(Arrived("GameScene"));
    EXPECT_EQ(LevelRun::Instance, nullptr);                                   // no goal: the endless game
    EXPECT_EQ(PlayersDataController::Instance->PlayersSaveData.当前关卡, 0);  // still level 1's index
}

TEST_F(MenuTest, AWholeWalkKeepsOneGlobalObject) {
    OpenAllLevels();
    Scenes::Load(hs::scenes::kStartSceneName);
    EXPECT_EQ(Globals(), 1u);
    // Through the notice and the logos by tapping.
    ASSERT_TRUE(RunUntil(
        [&] {
            // Taps on every poll until a load begins, then stops, so no further tap lands on the
            // loading screen.
            if (Loading()) return true;
            TouchTap(FieldPoint());
            return false;
        },
        5));
    ASSERT_TRUE(Arrived("MainScene"));
    EXPECT_EQ(Globals(), 1u);
    StepFrames(2);
    // A level button starts the game.
    Click(LevelButtons()[4]);
    // Index 4 is level 5, which reacts to the click only because all levels were opened at the
    // start; a locked button would load nothing.
    EXPECT_EQ(PlayersDataController::Instance->PlayersSaveData.当前关卡, 4);
    ASSERT_TRUE(Arrived("GameScene"));
    EXPECT_EQ(Globals(), 1u);
    ASSERT_NE(GameSystem::Instance, nullptr);
    ASSERT_TRUE(DropAndLand());
    // The return button leads back to the menu through the loading screen.
    GameSystem::Instance->返回按钮->onClick.Invoke();
    EXPECT_TRUE(Loading());
    EXPECT_EQ(LoadPlane::Instance->目标(), "MainScene");
    ASSERT_TRUE(Arrived("MainScene"));
    EXPECT_EQ(Globals(), 1u);
    // The start button too: a tap on it.
    MainScene* menu = MainScene::Instance;
    ASSERT_NE(menu, nullptr);
    StepFrames(2);
    Click(menu->Button_开始游戏.get());
    ASSERT_TRUE(Arrived("GameScene"));
    EXPECT_EQ(Globals(), 1u);
    // The counts above see only single moments. A second global object that was made and removed
    // between them would leave each count at 1, but not the log free of this warning.
    EXPECT_EQ(WarningsWith("发现重复的单例"), 0);
}

TEST_F(MenuTest, LevelUpEffectsComeAndGoAndTheOpeningHasItsListener) {
    Scenes::Load("MainScene");
    Step();
    LevelUpController* levelUp = LevelUpController::Instance;
    ASSERT_NE(levelUp, nullptr);
    levelUp->LevelUp(3);
    levelUp->LevelUp(4);
    EXPECT_EQ(levelUp->sceneObject()->children().size(), 2u);
    levelUp->Clear();
    // The children are counted after a frame, which gives the cleared effects time to be removed.
    Step();
    EXPECT_EQ(levelUp->sceneObject()->children().size(), 0u);
    ASSERT_NE(DialogueController::Instance, nullptr);
    EXPECT_EQ(DialogueController::Instance->监听_游戏开局.Count(), 1u);
    // Calling the event must not use up its listener, so the count is the same before and after.
    DialogueController::Instance->监听_游戏开局.Called();
    EXPECT_EQ(DialogueController::Instance->监听_游戏开局.Count(), 1u);  // it stays
}

TEST_F(MenuTest, EscAndBackCloseAnOpenSettingsWindowBeforeTheyPause) {
    for (const char* scene : {"MainScene", "GameScene"}) {
        // Every pairing of scene and key starts from a freshly loaded scene, four rounds in all.
        for (Key key : {Key::Escape, Key::Back}) {
            SCOPED_TRACE(std::string(scene) + (key == Key::Escape ? " Esc" : " Back"));
            Scenes::Load(scene);
            StepFrames(2);
            // The menu and the game pause through different objects. Whichever exists is asked at
            // the moment of the call, so the same checks serve both scenes; without a MenuPause
            // there must be a GamePause.
            auto paused = [] {
                return MenuPause::Instance ? MenuPause::Instance->paused() : GamePause::Instance->paused();
            };
            SceneObject* view = FindAny("PauseView");
            GameSetting* window = FindFirst<GameSetting>();
            ASSERT_NE(window, nullptr);
            Click(window->设置.get());
            // Gives the window time to finish opening before a key is sent.
            StepFrames(30);
            ASSERT_TRUE(window->Show);
            // Key down and key up go into separate frames, so each call is a complete press and
            // the next one counts as new. The three calls below close the window, pause, and
            // resume.
            auto press = [&] {
                Step([key] { Input::InjectKey(key, true); });
                Step([key] { Input::InjectKey(key, false); });
            };
            press();
            EXPECT_FALSE(window->Show) << "the window closes first";
            EXPECT_FALSE(paused());
            EXPECT_FALSE(view->selfActive()) << "no pause view stacked on the window";
            press();
            EXPECT_TRUE(paused()) << "then the key pauses";
            EXPECT_TRUE(view->selfActive());
            press();
            EXPECT_FALSE(paused());
            Scenes::UnloadAll();
        }
    }
}

TEST_F(MenuTest, TheMenuPausesOnEscAndOnFocusLossHoldingTheMusic) {
    // Created before the menu loads, so that the pause has a sound system to hold.
    AudioSystem* audio = AudioSystem::CreateKeptAcrossLoads();
    ASSERT_NE(audio, nullptr);
    std::vector<bool> held;
    Scenes::Load("MainScene");
    Step();
    MenuPause* pause = MenuPause::Instance;
    ASSERT_NE(pause, nullptr);
    SceneObject* view = pause->暂停界面.get();
    Step([] { Input::InjectKey(Key::Escape, true); });
    Step([] { Input::InjectKey(Key::Escape, false); });
    EXPECT_TRUE(pause->paused());
    EXPECT_TRUE(view->selfActive());
    held.push_back(audio->声音暂停中());
    // The pause began with Escape and ends with Back: either key works in both directions.
    Step([] { Input::InjectKey(Key::Back, true); });
    Step([] { Input::InjectKey(Key::Back, false); });
    EXPECT_FALSE(pause->paused());
    EXPECT_FALSE(view->selfActive());
    held.push_back(audio->声音暂停中());
    // Focus loss pauses without the view; focus back resumes.
    Application::SetFocused(false);
    EXPECT_TRUE(pause->paused());
    // The pause is real but its view stays hidden, which sets losing focus apart from pressing a
    // key.
    EXPECT_FALSE(view->selfActive());
    held.push_back(audio->声音暂停中());
    Application::SetFocused(true);
    EXPECT_FALSE(pause->paused());
    held.push_back(audio->声音暂停中());
    // In order: after Escape, after Back, after losing focus, after regaining it. The sound is
    // held exactly while the menu is paused, whichever way the pause came about.
    EXPECT_EQ(held, (std::vector<bool>{true, false, true, false}));
}

// The bands of scenery reach both edges of a screen of any shape, however wide: the menu's city
// and ground, and the game's city and floor, each with the copies beside it (screen pixels).
TEST_F(MenuTest, TheSceneryReachesBothEdgesOfAnyScreen) {
    // Leftmost and rightmost x over the band's own rectangle and those of its direct children, the
    // copies beside it. Without a camera the corners are taken as screen pixels already; with one
    // they are world positions and are projected first. The band itself must have a UiRect.
    auto span = [](SceneObject* band, const Camera* cam) {
        float lo = 1e9f, hi = -1e9f;
        std::vector<UiRect*> rects{band->Get<UiRect>()};
        for (auto& c : band->children())
            if (auto* r = c->Get<UiRect>()) rects.push_back(r);
        for (UiRect* r : rects) {
            Vector3 corner[4];
            r->WorldCorners(corner);
            for (Vector3 p : corner) {
                const float x = cam ? cam->WorldToScreen(p).x : p.x;
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
        return std::pair{lo, hi};
    };
    struct Shape {
        int w, h;
    };
    // From a narrow phone to a very wide 3440x1440 monitor, where a single picture is most likely
    // to fall short, plus the squarer 768x1024.
    for (Shape shape : {Shape{720, 1280}, Shape{2532, 1170}, Shape{3440, 1440}, Shape{768, 1024}}) {
        SetScreenViewport(shape.w, shape.h);
        const float w = static_cast<float>(shape.w);
        Scenes::Load("MainScene");
        StepFrames(2);
        for (const char* name : {"City", "Ground"}) {
            SceneObject* band = FindAny(name);
            ASSERT_NE(band, nullptr) << name;
            auto [lo, hi] = span(band, nullptr);
            // On the 3440 wide screen, for example, the band has to start at 0 or further left and
            // end at 3440 or beyond.
            EXPECT_TRUE(lo <= 0 && hi >= w)
                << "menu " << name << " on " << shape.w << "x" << shape.h << ": " << lo << ".." << hi;
        }
        Load();
        for (const char* name : {"City", "Floor"}) {
            SceneObject* band = FindAny(name);
            ASSERT_NE(band, nullptr) << name;
            // The game's scenery stands in the world, so its corners go through the primary
            // camera, fetched after the load because it belongs to the new scene.
            auto [lo, hi] = span(band, Camera::Primary());
            EXPECT_TRUE(lo <= 0 && hi >= w)
                << "game " << name << " on " << shape.w << "x" << shape.h << ": " << lo << ".." << hi;
        }
    }
    SetScreenViewport(720, 1280);
}

}  // namespace
}  // namespace gametest
