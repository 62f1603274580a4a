// The singleton bases and the global object: one instance of each, duplicates destroyed on
// arrival with their warnings, an instance made on demand when none exists, the input mode from
// the configuration.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "scenes/StartScene.h"
#include "shell/BasicConfig.h"
#include "shell/GameDataSystem.h"
#include "shell/Global.h"
#include "shell/LoadPlane.h"
#include "shell/Singleton.h"
#include "tests/shell/shell_fixture.h"

using namespace hs;
using namespace hs::shell;

class OneOfAKind : public Singleton<OneOfAKind> {};
class PerScene : public SceneSystem<PerScene> {};

namespace shelltest {
namespace {

TEST_F(ShellTest, ASecondSingletonIsDestroyedWithItsWarningAndTheFirstStays) {
    auto* first = SceneObject::Create("A")->Add<OneOfAKind>();
    SceneObject* second = SceneObject::Create("B");
    second->Add<OneOfAKind>();
    EXPECT_EQ(WarningsWith("发现重复的单例 OneOfAKind，已自动销毁"), 1);
    Step();  // destruction happens at the end of the frame
    EXPECT_EQ(SceneObject::Find("B"), nullptr);
    EXPECT_EQ(OneOfAKind::Instance(), first);
    EXPECT_EQ(FindAll<OneOfAKind>().size(), 1u);
}

TEST_F(ShellTest, ASingletonAskedForBeforeAnyExistsIsFoundOrMadeNamedAfterItsType) {
    // Found: one placed in the scene before anything asked.
    auto* placed = SceneObject::Create("Placed")->Add<OneOfAKind>();
    EXPECT_EQ(OneOfAKind::Instance(), placed);
    DestroyNow(placed->sceneObject());
    // Made: none left, so a new object named after the type.
    OneOfAKind* made = OneOfAKind::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject()->name(), "OneOfAKind");
    EXPECT_EQ(OneOfAKind::Instance(), made);
}

TEST_F(ShellTest, GlobalAskedForWithoutOneIsMadeEmptyAndStillChangesScenes) {
    ASSERT_EQ(Global::Existing(), nullptr);
    Global* g = Global::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->sceneObject()->name(), "Global");
    EXPECT_FALSE(g->LoadPlane);
    // Without a configuration the defaults answer (phone mode), with one warning.
    EXPECT_TRUE(Global::手机模式);
    Global::加载主场景();
    Step();
    EXPECT_EQ(Scenes::Active().name(), "MainScene");
}

TEST_F(ShellTest, ASceneSystemKeepsTheFirstOfItsSceneAndTheNextSceneRegistersAgain) {
    Scenes::Register("PerSceneA", [](Scene& s) {
        SceneObject::CreateIn(s, "One")->Add<PerScene>();
        SceneObject::CreateIn(s, "Two")->Add<PerScene>();
    });
    Scenes::Load("PerSceneA");
    EXPECT_EQ(WarningsWith("发现重复的 PerScene 实例，销毁重复项。"), 1);
    Step();
    ASSERT_TRUE(PerScene::Instance);
    EXPECT_EQ(PerScene::Instance->sceneObject()->name(), "One");
    EXPECT_EQ(SceneObject::Find("Two"), nullptr);
    Scenes::Load("PerSceneA");
    ASSERT_TRUE(PerScene::Instance);  // the new scene's first, not the destroyed one
    EXPECT_EQ(PerScene::Instance->sceneObject()->scene(), &Scenes::Active());
}

TEST_F(ShellTest, TheInputModeComesFromTheConfiguration) {
    struct Case {
        ::游戏模式 mode;
        bool phone;
    };
    for (Case c : {Case{::游戏模式::电脑模式, false}, Case{::游戏模式::手机模式, true}}) {
        auto config = std::make_shared<BasicConfig>();
        config->游戏模式 = c.mode;
        Global::手机模式 = !c.phone;
        hs::scenes::EnsureGlobalObjects(config);
        EXPECT_EQ(Global::手机模式, c.phone) << "mode " << static_cast<int>(c.mode);
        // One fact: the engine's input mode is the same value, so in phone mode (and only there)
        // the left button stands in for a finger.
        EXPECT_EQ(Input::phoneMode, c.phone) << "mode " << static_cast<int>(c.mode);
        Input::Reset();
        Input::InjectMouseButton(0, true);
        EXPECT_EQ(Input::touchCount(), c.phone ? 1 : 0) << "mode " << static_cast<int>(c.mode);
        Input::Reset();
        DestroyNow(Global::Existing()->sceneObject());
    }
}

TEST_F(ShellTest, AGlobalPlacedInALaterSceneIsDestroyedOnArrivalAndOneGlobalRemains) {
    Global* first = hs::scenes::EnsureGlobalObjects();
    Scenes::Register("SceneWithAGlobal", [](Scene& s) { SceneObject::CreateIn(s, "Global")->Add<Global>(); });
    Scenes::Load("SceneWithAGlobal");
    Step();
    EXPECT_EQ(WarningsWith("发现重复的单例 Global，已自动销毁"), 1);
    EXPECT_EQ(FindAll<Global>(true).size(), 1u);
    EXPECT_EQ(Global::Instance(), first);
    // Loading twice more keeps the one global object with its loading screen.
    Scenes::Load("SceneWithAGlobal");
    Step();
    Scenes::Load("SceneWithAGlobal");
    Step();
    EXPECT_EQ(FindAll<Global>(true).size(), 1u);
    EXPECT_EQ(Global::Instance(), first);
    EXPECT_EQ(FindAll<LoadPlane>(true).size(), 1u);
}

TEST_F(ShellTest, TheGlobalObjectsHoldTheLoadingScreenTheHighOverlayAndTheConfiguration) {
    Global* g = hs::scenes::EnsureGlobalObjects();
    EXPECT_EQ(hs::scenes::EnsureGlobalObjects(), g);  // made once
    ASSERT_TRUE(g->LoadPlane);
    EXPECT_EQ(g->LoadPlane->sceneObject()->parent(), g->sceneObject());
    EXPECT_FALSE(g->LoadPlane->sceneObject()->selfActive());  // hidden until a load
    EXPECT_EQ(LoadPlane::Instance, g->LoadPlane.get());
    EXPECT_NE(SceneObject::Find("Global/UI/High"), nullptr);
    EXPECT_NE(g->sceneObject()->Get<GameDataSystem>(), nullptr);
    EXPECT_FALSE(Global::全局配置().加载台词.empty());  // the shipped lines
    Scenes::Load("MainScene");
    Scenes::Load("GameScene");
    Step();
    EXPECT_EQ(Global::Existing(), g);
    EXPECT_EQ(GameDataSystem::Existing(), g->sceneObject()->Get<GameDataSystem>());
}

}  // namespace
}  // namespace shelltest
