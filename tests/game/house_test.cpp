// Houses: the pile figures, the drag they set, the perfect check and the ways a game ends.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/core.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/Crane.h"
#include "game/Floor.h"
#include "game/GameSystem.h"
#include "game/GameTape.h"
#include "game/House.h"
#include "game/HouseController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::game;
using gametest::GameSceneTest;

namespace {

/// A bare house: a box collider of `width` × 0.8 world units at (x, y), turned by `deg`.
/// Its first frame would hang it on the crane's hook, so callers that run frames use Placed.
House* BareHouse(float x, float y, float width = 1.5f, float deg = 0) {
    SceneObject* go = SceneObject::Create("Bare");
    go->transform()->set_position({x, y, 0});
    go->transform()->set_rotation(Quaternion::FromEuler(0, 0, deg));
    auto* box = go->Add<BoxCollider>();
    box->set_size({width, 0.8f});
    auto* h = go->Add<House>();
    h->Collider = hs::Ref(box);
    h->被吊起 = false;
    return h;
}

class HouseTest : public GameSceneTest {
protected:
    /// A bare house that has had its first frame (which hangs it on the hook), then placed.
    House* Placed(float x, float y) {
        House* h = BareHouse(x, y);
        Step();
        h->transform()->set_position({x, y, 0});
        return h;
    }
};

}  // namespace

TEST_F(HouseTest, PileFiguresTable) {
    struct Case {
        const char* what;
        float dx;
        float deg;
        float width, deviation, friction;
        bool perfect;
    };
    const Case cases[] = {
        {"centred", 0.0f, 0, 0.75f, 0.0f, 1.0f, true},
        {"just inside perfect", 0.07f, 0, 0.75f, 0.09f, 0.91f, true},
        {"a tenth off", 0.075f, 0, 0.75f, 0.1f, 0.9f, false},
        {"off by a quarter", 0.1875f, 0, 0.75f, 0.25f, 0.75f, false},
        {"beyond the half width", 1.0f, 0, 0.75f, 1.33f, 0.0f, false},
        // A tilted house is wider in its world bounds: 1.5 cos 30 + 0.8 sin 30 = 1.699.
        {"tilted 30 degrees", 0.17f, 30, 0.85f, 0.2f, 0.8f, false},
        {"tilted 90 degrees", 0.0f, 90, 0.4f, 0.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        House* a = BareHouse(0, 1, 1.5f, c.deg);
        House* b = BareHouse(c.dx, 0.2f);
        House::HousePile pile;
        pile.House = hs::Ref(b);
        pile.计算(a);
        EXPECT_NEAR(pile.重心宽度, c.width, 1e-4) << c.what;
        EXPECT_NEAR(pile.偏离系数, c.deviation, 1e-4) << c.what;
        EXPECT_NEAR(pile.摩擦力系数, c.friction, 1e-4) << c.what;
        EXPECT_EQ(pile.完美堆叠, c.perfect) << c.what;
        DestroyNow(a->sceneObject());
        DestroyNow(b->sceneObject());
    }
}

TEST_F(HouseTest, CentredStackHasDragThreeForOnePileAndSixForTwo) {
    Load(Still());
    ASSERT_TRUE(DropAndLand());  // foundation
    StepSeconds(1.2f);
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.0f);
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.0f);
    auto& houses = HouseController::Instance->Houses;
    ASSERT_EQ(houses.size(), 3u);
    House* middle = houses[1].get();
    House* top = houses[2].get();
    EXPECT_EQ(top->HousePiles.size(), 1u);
    EXPECT_FLOAT_EQ(top->Body->linearDrag(), 3.0f);
    EXPECT_EQ(middle->HousePiles.size(), 2u);
    EXPECT_FLOAT_EQ(middle->Body->linearDrag(), 6.0f);
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中);
}

TEST_F(HouseTest, CentredLandingIsConfirmedPerfectWithinHalfASecond) {
    Load(Still());
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.2f);
    ASSERT_TRUE(DropAndLand());
    const double landedAt = Time::now;
    ASSERT_TRUE(RunUntil([] { return HouseController::Instance->完美次数 == 1; }, 0.6f));
    EXPECT_LE(Time::now - landedAt, 0.55f);
    // The popup shows the first praise text and goes after its animation.
    SceneObject* popup = FindAny("Perfect");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Get<Text>()->text(), "完美!");
    StepSeconds(1.2f);
    EXPECT_EQ(FindAny("Perfect"), nullptr);
}

TEST_F(HouseTest, ContactEndingBeforeTheVerdictAbandonsTheCheck) {
    Load();
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.2f);
    HouseController::Instance->完美次数 = 4;
    Crane::Instance->完美重置 = 0;  // the swing's third edge would reset the combo on its own
    House* base = HouseController::Instance->Houses[0].get();
    // An off-centre house touches the base and bounces off before the half second is up.
    House* h = Placed(base->transform()->position().x + 0.5f, base->transform()->position().y + 0.8f);
    Contact c;
    c.other = hs::Ref(base->sceneObject());
    h->OnContactBegin(c);
    EXPECT_TRUE(h->完美落地检测);
    h->OnContactEnd(c);
    EXPECT_FALSE(h->完美落地检测);
    StepSeconds(0.7f);  // past the half-second verdict
    EXPECT_EQ(HouseController::Instance->完美次数, 4);
}

TEST_F(HouseTest, NonPerfectVerdictResetsTheComboAndTheNextPerfectStartsOver) {
    Load();
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.2f);
    HouseController* hc = HouseController::Instance;
    hc->完美次数 = 3;
    House* base = hc->Houses[0].get();
    House* h = Placed(base->transform()->position().x + 0.4f, base->transform()->position().y + 0.8f);
    Contact c;
    c.other = hs::Ref(base->sceneObject());
    h->OnContactBegin(c);
    StepSeconds(0.6f);
    EXPECT_EQ(hc->完美次数, 0);
    hc->房子堆叠({0, 0, 0}, true);
    EXPECT_EQ(hc->完美次数, 1);
}

TEST(PraiseText, TextsAndSuffixes) {
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {{1, "完美!"},        {2, "顶呱呱! X2"}, {3, "太会堆了! X3"}, {4, "稳如老狗! X4"},
                          {5, "建筑大师! X5"}, {6, "牛逼! X6"},   {7, "牛逼! X7"},     {12, "牛逼! X12"}};
    for (const Case& c : cases) EXPECT_EQ(HouseController::夸奖文本(c.n), c.text) << c.n;
    EXPECT_EQ(HouseController::完美音效序号(7), 6);
    EXPECT_EQ(HouseController::完美音效序号(1), 1);
}

TEST_F(HouseTest, SecondHouseOnTheFloorEndsTheGameButTheFoundationsBounceDoesNot) {
    Load();
    ASSERT_TRUE(DropAndLand());
    House* foundation = HouseController::Instance->Houses[0].get();
    Floor* floor = FindAny("Floor")->Get<Floor>();
    EXPECT_EQ(floor->落地房子.get(), foundation);
    floor->落到地板上(foundation);  // bounces on the floor again
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::进行中);
    StepSeconds(1.2f);
    EXPECT_EQ(foundation->Body->kind(), BodyKind::Static);
    House* other = BareHouse(3, 0.4f);
    floor->落到地板上(other);
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::游戏结束);
    EXPECT_EQ(GameSystem::Instance->结束原因, "floor");
}

TEST_F(HouseTest, HouseBelowItsPredecessorEndsTheGame) {
    Load(Still());
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.2f);
    House* first = HouseController::Instance->Houses[0].get();
    EXPECT_FALSE(first->上级房子);  // the first house is never tested
    // Lower the crane below the tower: the hanging house is now under its predecessor.
    Crane::Instance->吊机齿轮->transform()->set_position({0, 0.5f, 0});
    StepFrames(2);
    EXPECT_EQ(GameSystem::Instance->游戏Status, 游戏状态::游戏结束);
    EXPECT_EQ(GameSystem::Instance->结束原因, "below_predecessor");
}

TEST_F(HouseTest, HousesAreNamedInOrderAndEachLinksToThePreviousOne) {
    Load(Still());
    ASSERT_TRUE(DropAndLand());
    StepSeconds(1.2f);
    ASSERT_TRUE(DropAndLand());
    auto& houses = HouseController::Instance->Houses;
    EXPECT_EQ(houses[0]->sceneObject()->name(), "House_0");
    EXPECT_EQ(houses[1]->sceneObject()->name(), "House_1");
    EXPECT_EQ(houses[1]->上级房子.get(), houses[0].get());
    EXPECT_EQ(Crane::Instance->吊起的房子->sceneObject()->name(), "House_2");
}

TEST_F(HouseTest, CentreDropStaysUprightAndEdgeDropTiltsSlidesOrFalls) {
    // The first tap drops at the centre of the swing and starts it; the second comes at the upper
    // end of the arc one swing later, when the next house hangs.
    const int64_t first = 1, atTheEnd = first + kStepsToUpperEnd + kStepsPerSwing;
    LoadWithTaps({first, atTheEnd});
    Crane* crane = Crane::Instance;
    ASSERT_TRUE(RunUntil([] { return HouseController::Instance->Houses.size() == 1; }, 4));
    ASSERT_TRUE(RunUntil([] { return GameTape::Instance->步数() == 1 + kStepsToUpperEnd + kStepsPerSwing - 1; }, 4));
    House* base = HouseController::Instance->Houses[0].get();
    EXPECT_NEAR(base->transform()->position().x, 0, 0.01);
    EXPECT_NEAR(base->transform()->angles().z, 0, 0.5);
    ASSERT_TRUE(crane->吊起的房子);
    EXPECT_GT(crane->当前角度, crane->中心角度 + crane->半角范围 - 1.5f) << "the hook is at the upper end";
    House* edge = crane->吊起的房子.get();
    StepSeconds(3);
    ASSERT_FALSE(edge->被吊起);
    float tilt = std::fabs(edge->transform()->angles().z);
    if (tilt > 180) tilt = 360 - tilt;
    const float dx = std::fabs(edge->transform()->position().x - base->transform()->position().x);
    const bool ended = GameSystem::Instance->游戏Status == 游戏状态::游戏结束;
    EXPECT_TRUE(ended || tilt > 10 || dx > 0.8f) << "tilt " << tilt << " dx " << dx;
}
