// What the game shows and plays around the rules: dust on a landing, the burst and the flash of
// a perfect, the camera shake and reduced motion, the combo-lost cue, the sound of the first
// house on the ground, vibration pulses, the record line and banner, and the game's results.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "audio/AudioSystem.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/core.h"
#include "engine/fx/spray.h"
#include "engine/physics/contact.h"
#include "engine/platform/vibration.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/CameraFollow.h"
#include "game/Crane.h"
#include "game/GameEffects.h"
#include "game/GameHud.h"
#include "game/GameResults.h"
#include "game/GameSystem.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "persistence/GameHistory.h"
#include "persistence/PlayersDataController.h"
#include "persistence/Preferences.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::audio;
using namespace hs::game;
using gametest::GameSceneTest;

namespace {

// Plays short games and checks the effects, sounds, pulses, record display and results that go
// with them. Most tests load the scene, land centred houses through the fixture, then read
// counters on GameEffects and the scene objects that show the outcome. Where an exact speed,
// offset or combo matters, a test calls the effect directly or feeds a made-up contact to a house.
// Saves and preferences have to be set before the load that is meant to see them.
class EffectsTest : public GameSceneTest {
protected:
    // The level provider is static and would carry over into later tests, so it is cleared before
    // the scene goes.
    void TearDown() override {
        GameResults::当前关卡结果 = nullptr;
        GameSceneTest::TearDown();
    }
    /// Live sprays named `name` under `parent`.
    static std::vector<Spray*> Sprays(Transform* parent, const std::string& name) {
        std::vector<Spray*> out;
        // Looks at direct children only, in sibling order, so the last entry is the one drawn
        // latest.
        for (int i = 0; i < parent->childCount(); ++i) {
            SceneObject* go = parent->child(i)->sceneObject();
            if (go->name() == name && go->Get<Spray>()) out.push_back(go->Get<Spray>());
        }
        return out;
    }
    static Transform* Field(const char* name) { return FindAny(name)->transform(); }
    /// Ends the scene and starts another game with the saves kept.
    void Reload(const hs::scenes::GameSceneDesign& design) {
        // The scene goes first. The save controller is made again only if the unload took it
        // along, so there are never two.
        Scenes::UnloadAll();
        if (!PlayersDataController::Instance) PlayersDataController::CreateKeptAcrossLoads();
        Load(design);
    }
    /// Lands houses dead centre (a still crane) until `n` are listed.
    void StackCentred(size_t n) {
        // Counts houses already standing: with one landed, StackCentred(2) drops just one more. A
        // failed drop returns from this helper only, which ends the loop but lets the calling test
        // run on.
        while (HouseController::Instance->Houses.size() < n) {
            ASSERT_TRUE(DropAndLand());
            StepSeconds(1.0f);
        }
    }
    /// A house landing on the top house `dx` off its centre, judged by the rules.
    House* LandBeside(float dx) {
        // Skips crane and physics: a new house is marked as released, placed 0.8 above the top
        // house and given a contact by hand. At least one house must be listed already. The Step
        // comes before the placing, so that frame cannot move the house away from the chosen
        // offset.
        HouseController* hc = HouseController::Instance;
        House* base = hc->Houses.back().get();
        SceneObject* go = SceneObject::Create("Beside", hc->transform());
        auto* h = go->Add<House>();
        h->被吊起 = false;
        Step();
        go->transform()->set_position(base->transform()->position() + Vector3{dx, 0.8f, 0});
        Contact c;
        c.other = hs::Ref(base->sceneObject());
        c.relativeVelocity = {0, 5};
        h->OnContactBegin(c);
        return h;
    }
};

TEST_F(EffectsTest, ALandingRaisesDustAndOnlyAHardOrOffCentreOneShakesTheCamera) {
    Load(Still());
    GameEffects* fx = GameEffects::Instance;
    ASSERT_NE(fx, nullptr);
    ASSERT_TRUE(DropAndLand());
    // The first house falls from the hook onto the floor: dust in the effects layer, in the play
    // field under the house.
    std::vector<Spray*> dust = Sprays(Field("Effects"), "Dust");
    ASSERT_EQ(dust.size(), 1u);
    // Particles are counted after one more frame, once the spray has had an update.
    Step();
    EXPECT_GT(dust[0]->liveCount(), 0);
    EXPECT_NEAR(dust[0]->transform()->position().x, HouseController::Instance->Houses[0]->transform()->position().x,
                1e-3);
    EXPECT_EQ(fx->尘土次数(), 1);
    // It goes by itself once its particles die.
    StepSeconds(1.5f);
    EXPECT_TRUE(Sprays(Field("Effects"), "Dust").empty());

    // Soft and centred: dust, no shake. Hard, or far off-centre: a shake.
    struct Case {
        float speed, deviation;
        bool shakes;
        int dust;
    };
    // Only speed changes the amount of dust: the third case is far off-centre but soft, so it
    // expects the small burst and still a shake.
    const Case cases[] = {{1.0f, 0.0f, false, GameEffects::尘土(false, 480).burst},
                          {6.0f, 0.0f, true, GameEffects::尘土(true, 480).burst},
                          {1.0f, 0.8f, true, GameEffects::尘土(false, 480).burst}};
    House* top = HouseController::Instance->Houses[0].get();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.speed << " " << c.deviation);
        StepSeconds(1.0f);  // any shake dies away
        // Called directly on a house that has already landed, so speed and deviation are exactly
        // those of the case.
        fx->房子落地(top, c.speed, top->transform()->position(), c.deviation);
        EXPECT_EQ(fx->最近粒子数(), c.dust);
        Step();
        EXPECT_EQ(fx->震动偏移().x != 0 || fx->震动偏移().y != 0, c.shakes);
    }
    EXPECT_GT(GameEffects::尘土(true, 480).burst, GameEffects::尘土(false, 480).burst);
}

TEST_F(EffectsTest, TheShakeMovesTheDrawnCameraOnlyAndReducedMotionLeavesItOut) {
    Load(Still());
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.0f);
    GameEffects* fx = GameEffects::Instance;
    Camera* cam = FindAny("MainCamera")->Get<Camera>();
    // Whatever runs in a frame (physics steps, the follow, taps) sees the followed camera; only
    // what is drawn is shaken.
    const float height = CameraFollow::相机高度(Crane::Instance->Rect->rect().height);
    std::vector<Vector3> seen;
    // The hook runs inside the frame and records the position game code sees there, while the
    // checks after Step see the shaken position. Comparing the two shows that the offset is added
    // only for drawing.
    Engine::AddHook(Phase::Step, "test-camera", [&] { seen.push_back(cam->transform()->position()); });
    fx->震屏(0.1f, 0.3f);
    int shaken = 0;
    for (int i = 0; i < 10; ++i) {
        Step();
        const Vector2 o = fx->震动偏移();
        if (o.x != 0 || o.y != 0) ++shaken;
        // Taking the offset away from the drawn position must give back the followed one, x 0 and
        // y at height.
        EXPECT_NEAR(cam->transform()->position().x - o.x, 0, 1e-4);
        EXPECT_NEAR(cam->transform()->position().y - o.y, height, 1e-4);
        EXPECT_LE(std::abs(o.x), 0.1f + 1e-6f);
    }
    // The lambda holds references to locals of this test, so the hook must be gone before they
    // are.
    Engine::RemoveHook(Phase::Step, "test-camera");
    ASSERT_FALSE(seen.empty());
    for (const Vector3& p : seen) {
        EXPECT_EQ(p.x, 0);
        EXPECT_NEAR(p.y, height, 1e-4);
    }
    // More than half of the ten frames is enough, since a single frame may happen to have no
    // offset.
    EXPECT_GT(shaken, 5);
    StepSeconds(0.5f);
    EXPECT_EQ(fx->震动偏移().x, 0) << "it dies away";

    PreferencesData::Shared().减少动态 = true;
    const int flashes = fx->闪光次数();
    fx->震屏(0.1f, 0.3f);
    fx->完美({0, 1, 0}, 3);
    Step();
    EXPECT_EQ(fx->震动偏移().x, 0);
    EXPECT_EQ(fx->震动偏移().y, 0);
    EXPECT_EQ(fx->闪光次数(), flashes) << "no flash with reduced motion";
    // The one burst is the direct call above; the first house's landing counted none.
    EXPECT_EQ(fx->爆发次数(), 1) << "the burst stays";
}

TEST_F(EffectsTest, APerfectBurstsAndFlashesMoreAsTheComboGrows) {
    Load(Still());
    StackCentred(2);
    GameEffects* fx = GameEffects::Instance;
    HouseController* hc = HouseController::Instance;
    ASSERT_GE(hc->完美次数, 1) << "a centred drop is a perfect";
    // One burst for each perfect so far, so the two counters must agree.
    EXPECT_EQ(fx->爆发次数(), hc->完美总数);
    // The burst is made beside the praise, before it, so the words stand over it.
    hc->完美堆叠({0, 1, 0});
    std::vector<Spray*> bursts = Sprays(hc->transform(), "PerfectBurst");
    ASSERT_FALSE(bursts.empty());
    Transform* burst = bursts.back()->transform();
    // The praise is the next sibling after the newest burst, and later siblings are drawn on top.
    Transform* praise = burst->parent()->child(burst->siblingIndex() + 1);
    EXPECT_NE(praise->sceneObject()->Get<Text>(), nullptr);

    Image* flash = FindAny("Flash")->Get<Image>();
    fx->完美({0, 1, 0}, 1);
    // Read straight after the call with no frame between, because the flash starts to fade as soon
    // as time moves.
    const float alpha1 = flash->color.a;
    const int burst1 = fx->最近粒子数();
    fx->完美({0, 1, 0}, 6);
    const float alpha6 = flash->color.a;
    const int burst6 = fx->最近粒子数();
    EXPECT_GT(alpha1, 0);
    EXPECT_GT(alpha6, alpha1);
    EXPECT_GT(burst6, burst1);
    // A combo of 9 gives the same burst as 6, so the growth is capped there.
    fx->完美({0, 1, 0}, 9);
    EXPECT_EQ(fx->最近粒子数(), burst6) << "it grows up to the sixth in a row";
    StepSeconds(0.5f);
    EXPECT_EQ(flash->color.a, 0) << "the flash fades at once";
    // The flash image must not catch touches, or it would take taps meant for the game.
    EXPECT_FALSE(flash->hitTarget);
}

TEST_F(EffectsTest, LosingTheComboGivesACueByWaitingOrByAnOffCentreDropButNotWithoutACombo) {
    // With the audio system present, a missing sound leaves a line in the log, which the last
    // check of this test looks for.
    AudioSystem::CreateKeptAcrossLoads();
    // Loaded without Still(), because the waiting case needs a crane that swings through the ends
    // of its arc.
    Load();
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.2f);
    GameEffects* fx = GameEffects::Instance;
    HouseController* hc = HouseController::Instance;
    Text* cue = FindAny("ComboLost")->Get<Text>();
    EXPECT_EQ(cue->color.a, 0);

    // An off-centre drop ends a combo of 3.
    hc->完美次数 = 3;
    // Starting the count of arc ends at 0 rules out the waiting rule: the ends come a second
    // apart, so the third cannot fall within the next 0.6 s.
    Crane::Instance->完美重置 = 0;
    LandBeside(0.5f);
    StepSeconds(0.6f);
    EXPECT_EQ(hc->完美次数, 0);
    EXPECT_EQ(fx->中断次数(), 1);
    EXPECT_EQ(cue->text(), "偏了  连击中断 X3");
    EXPECT_GT(cue->color.a, 0.9f);
    StepSeconds(2.0f);
    EXPECT_EQ(cue->color.a, 0) << "the text goes";

    // Waiting: the third end of the arc.
    hc->完美次数 = 2;
    // Two ends already counted, so the next one is the third and breaks the combo. The cue then
    // names the combo that was lost, X2.
    Crane::Instance->完美重置 = 2;
    RunUntil([&] { return hc->完美次数 == 0; }, 3);
    EXPECT_EQ(fx->中断次数(), 2);
    EXPECT_EQ(cue->text(), "等太久了  连击中断 X2");
    // With no combo running, nothing is lost and nothing is said; nor after the end.
    Crane::Instance->完美重置 = 2;
    // Long enough for at least two ends of the arc, so the third-end rule does fire, but with the
    // combo at 0.
    StepSeconds(2.5f);
    EXPECT_EQ(fx->中断次数(), 2);
    GameSystem::Instance->游戏结束("floor");
    hc->完美次数 = 4;
    RunUntil([&] { return hc->完美次数 == 0; }, 4);
    EXPECT_EQ(fx->中断次数(), 2) << "the crane swinging on after the end loses no combo";
    EXPECT_FALSE(log->Contains("SFX音效未找到")) << "the cue's sound exists";
}

TEST_F(EffectsTest, TheFirstHouseOnTheGroundSounds) {
    AudioSystem::CreateKeptAcrossLoads();
    Load(Still());
    TouchTap(FieldPoint());
    int before = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Refreshed each time the list is still empty, so it ends up holding the voice count
            // from the check just before the landing. The difference of one is then the landing's
            // own sound.
            if (HouseController::Instance->Houses.empty()) before = AudioEngine::VoiceCount();
            return !HouseController::Instance->Houses.empty();
        },
        4));
    EXPECT_EQ(AudioEngine::VoiceCount(), before + 1) << "a sound starts in the frame the foundation lands";
}

TEST_F(EffectsTest, VibrationPulsesOnLandingPerfectAndGameOverUnlessSwitchedOff) {
    Load(Still());
    Vibration::ResetRequests();
    ASSERT_TRUE(DropAndLand());
    EXPECT_EQ(Vibration::requestCount(), 1) << "a landing";
    const float landing = Vibration::lastRequest().strength;
    StackCentred(2);
    StepSeconds(0.6f);
    ASSERT_GE(HouseController::Instance->完美次数, 1);
    // The first landing made 1; the second house adds its landing and its perfect, giving 3. The
    // perfect's pulse comes last, so lastRequest is the perfect's.
    EXPECT_EQ(Vibration::requestCount(), 3) << "a landing and a perfect";
    EXPECT_GT(Vibration::lastRequest().strength, landing) << "a perfect is stronger";
    GameSystem::Instance->游戏结束("floor");
    EXPECT_EQ(Vibration::requestCount(), 4);
    EXPECT_GT(Vibration::lastRequest().seconds, 0.2f) << "a long one at the end";

    PreferencesData::Shared().震动 = false;
    Reload(Still());
    // Clears the four requests of the first game, so that 0 below speaks for the second game
    // alone.
    Vibration::ResetRequests();
    ASSERT_TRUE(DropAndLand());
    GameSystem::Instance->游戏结束("floor");
    EXPECT_EQ(Vibration::requestCount(), 0);
}

TEST_F(EffectsTest, TheRecordLineShowsAsTheTowerNearsItAndTheBannerComesOncePerGame) {
    AudioSystem::CreateKeptAcrossLoads();
    // Set before Load so the line is placed from it: 10 M make one world unit, so 20 M puts the
    // line at y 2.
    PlayersDataController::Instance->SettingData.最高记录 = 20;  // 2 world units: the third house
    Load(Still());
    RecordMoment* moment = FindAny("GameSystem")->Get<RecordMoment>();
    SceneObject* line = FindAny("BestLine");
    SceneObject* banner = FindAny("RecordBanner");
    EXPECT_NEAR(line->transform()->position().y, 2.0f, 1e-4);
    EXPECT_EQ(FindAny("BestLine")->transform()->Find("Label")->sceneObject()->Get<Text>()->text(), "最高  20M");
    std::vector<float> alphas;
    for (size_t n = 1; n <= 4; ++n) {
        StackCentred(n);
        alphas.push_back(moment->线透明度());
        if (n < 3) {
            EXPECT_FALSE(banner->selfActive()) << n;
        }
    }
    EXPECT_LT(alphas[0], alphas[1]) << "fades in as the tower nears it";
    EXPECT_TRUE(moment->已庆祝());
    EXPECT_TRUE(GameSystem::Instance->新纪录());
    // rfind with position 0 tests for a prefix. The text names the record that stood when the game
    // began, not the one the tower has since raised.
    EXPECT_EQ(banner->transform()->Find("Sub")->sceneObject()->Get<Text>()->text().rfind("超过 20M", 0), 0u);
    StepSeconds(3.5f);
    EXPECT_FALSE(banner->selfActive()) << "the banner goes";
    EXPECT_GT(moment->线透明度(), 0) << "the passed line stays, quieter";
    EXPECT_LE(moment->线透明度(), 0.45f);
    // The next house raises the record again: no second banner.
    StackCentred(5);
    EXPECT_FALSE(banner->selfActive());
    EXPECT_FALSE(log->Contains("SFX音效未找到"));
}

// With no saved record there is nothing to pass: the game still counts as a new record, but
// neither line nor banner appears.
TEST_F(EffectsTest, AFirstGameHasNoRecordLineNorBanner) {
    Load(Still());
    StackCentred(3);
    EXPECT_FALSE(FindAny("BestLine")->selfActive());
    EXPECT_FALSE(FindAny("RecordBanner")->selfActive());
    EXPECT_TRUE(GameSystem::Instance->新纪录());
}

TEST(GameResultsText, GapToTheBestAndStars) {
    struct Case {
        float score, best;
        const char* text;
    };
    // A best of 0 means no earlier game, so 8 against 0 is a first record, while 0 against 0 gives
    // no text rather than a tie. 18.2 against 16.1 is 2.1 to one decimal, which hides float
    // rounding.
    const Case cases[] = {{12.5f, 16, "距纪录还差 3.5M"},
                          {18.2f, 16.1f, "超过纪录 2.1M"},
                          {16, 16, "追平纪录"},
                          {8, 0, "首个纪录"},
                          {0, 0, ""}};
    for (const Case& c : cases) EXPECT_EQ(GameResults::纪录差距(c.score, c.best), c.text) << c.score << " " << c.best;
    EXPECT_EQ(GameResults::星星(2, 3), "★★☆");
    // Stars outside the range are clamped: 5 of 3 shows three full ones, -1 shows three hollow
    // ones.
    EXPECT_EQ(GameResults::星星(5, 3), "★★★");
    EXPECT_EQ(GameResults::星星(-1, 3), "☆☆☆");
}

TEST_F(EffectsTest, TheResultsShowTheGameAndALevelsGoalAndStars) {
    // Far above what three houses reach, so the gap text must be the falling-short one.
    PlayersDataController::Instance->SettingData.最高记录 = 1000;
    Load(Still());
    StackCentred(3);
    StepSeconds(1.0f);
    HouseController* hc = HouseController::Instance;
    GameSystem::Instance->游戏结束("floor");
    Step();
    // Reads a label by its path under GameOver; the path must exist, since the result of Find is
    // used unchecked.
    auto text = [](const char* path) {
        return FindAny("GameOver")->transform()->Find(path)->sceneObject()->Get<Text>()->text();
    };
    EXPECT_EQ(text("Panel/Stats/Houses/Value"), "3");
    EXPECT_EQ(text("Panel/Stats/Perfects/Value"), std::to_string(hc->完美总数));
    EXPECT_EQ(text("Panel/Stats/BestCombo/Value"), std::to_string(hc->最高连击));
    EXPECT_GE(hc->最高连击, 1);
    EXPECT_EQ(text("Panel/Gap"), GameResults::纪录差距(GameSystem::Instance->得分(), 1000));
    EXPECT_EQ(text("Panel/Gap").rfind("距纪录还差", 0), 0u);
    EXPECT_FALSE(FindAny("GameOver")->transform()->Find("Panel/Level")->sceneObject()->selfActive()) << "a free game";

    // In a level, the goal and the stars; and the history keeps the level.
    GameResults::当前关卡结果 = [] { return std::optional<关卡结果>(关卡结果{3, "到达 30M", 2, 3}); };
    // The provider is set before this load, so the second game is played as level 3 with two of
    // three stars.
    Reload(Still());
    ASSERT_TRUE(DropAndLand());
    GameSystem::Instance->游戏结束("floor");
    Step();
    EXPECT_TRUE(FindAny("GameOver")->transform()->Find("Panel/Level")->sceneObject()->selfActive());
    EXPECT_EQ(text("Panel/Level/Goal"), "第3关 过关!  ·  目标 到达 30M");
    EXPECT_EQ(text("Panel/Level/Stars"), "★★☆");
    // The newest game stands at the front, ahead of the free game that ended earlier in this test.
    EXPECT_EQ(GameHistoryData::Shared().最近.front().关卡, 3);
}

TEST_F(EffectsTest, EveryFinishedGameGoesToTheHistoryOnce) {
    Load(Still());
    StackCentred(2);
    StepSeconds(1.0f);
    const float score = GameSystem::Instance->得分();
    const int perfects = HouseController::Instance->完美总数;
    GameSystem::Instance->游戏结束("floor");
    // A second end with another reason must be ignored, or the history would hold two entries.
    GameSystem::Instance->游戏结束("below_predecessor");
    GameHistoryData& h = GameHistoryData::Shared();
    ASSERT_EQ(h.最近.size(), 1u);
    EXPECT_EQ(h.最近[0].高度, score);
    EXPECT_EQ(h.最近[0].房子数, 2);
    EXPECT_EQ(h.最近[0].完美数, perfects);
    EXPECT_EQ(h.最近[0].关卡, 0);
    // Written at once: a fresh read of the file has it.
    GameHistoryData fresh;
    // A separate object, not the shared one, so its entries can only come from the saved file.
    fresh.Load();
    ASSERT_EQ(fresh.最近.size(), 1u);
    EXPECT_EQ(fresh.最佳.front().高度, score);
}

}  // namespace
