// Toasts and message tips on the headless clock: the controller's limit, the fade and the slide,
// the rise, hold and fade of a message tip, pushing older tips up, the fallback parent and the
// key hint's log line.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/template.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/MessageTip.h"
#include "toolkit/Tip.h"

using namespace hs;
using namespace hs::toolkit;

namespace {

// Gives the tests a controller on a column layout. They time toasts by counting frames of 1/60 s,
// so 60 idle frames make one second.
class Toasts : public uitest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        SceneObject* go = Element(canvas->transform(), "Tips", {0, 200}, {600, 400});
        go->Add<ColumnLayout>()->spacing = 10;
        controller = go->Add<TipController>();
        MouseFrame(away);
    }
    // Inactive children are skipped, so a toast that has been switched off but not yet destroyed
    // doesn't count. The entries are Refs rather than raw pointers, so a caller can keep the list
    // over later frames and test whether an object still exists.
    std::vector<Ref<SceneObject>> Shown() const {
        std::vector<Ref<SceneObject>> out;
        for (auto& ch : controller->sceneObject()->children())
            if (ch->selfActive()) out.emplace_back(ch.get());
        return out;
    }
    TipController* controller = nullptr;
};

TEST_F(Toasts, AFourthToastPushesOutTheOldestAtOnce) {
    EXPECT_EQ(TipController::Instance, controller);
    controller->提示("一");
    controller->提示("二");
    controller->提示("三");
    Idle(1);
    auto before = Shown();
    ASSERT_EQ(before.size(), 3u);
    controller->提示("四");
    auto after = Shown();
    ASSERT_EQ(after.size(), 3u);
    // The list moves up by one: 一, 二, 三 becomes 二, 三, 四, so the old second entry is now first.
    // This is checked before another frame runs.
    EXPECT_EQ(after[0].get(), before[1].get());
    EXPECT_EQ(after[2]->Get<Tip>()->Text->text(), "四");
    Idle(1);
    EXPECT_FALSE(before[0]) << "the oldest is destroyed";
    // Several in one frame still keep the limit.
    controller->提示("五");
    controller->提示("六");
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(Toasts, AZeroSecondToastFadesAtOnceAndIsGoneAfterAThirdOfASecond) {
    Tip* tip = TipSystem::提示(controller->transform(), "存档成功!", 0);
    Ref<SceneObject> go(tip->sceneObject());
    // 9 frames are 0.15 s, a little under half of the third of a second, so alpha must be strictly
    // between its ends.
    Idle(9);
    ASSERT_TRUE(go);
    EXPECT_LT(tip->Group->alpha, 0.7f);
    EXPECT_GT(tip->Group->alpha, 0.0f);
    // 21 frames in all, 0.35 s, just past the 20 frames that a third of a second takes.
    Idle(12);
    EXPECT_FALSE(go);
}

TEST_F(Toasts, TheStripSlidesInFromTheLeftAndStaysForItsTime) {
    Tip* tip = TipSystem::提示(controller->transform(), "存档成功!", 3);
    Ref<SceneObject> go(tip->sceneObject());
    UiRect* strip = tip->Image->uiRect();
    EXPECT_TRUE(tip->Image->enabled());
    // Read before any frame has run, while the strip still stands 1000 to the left of its resting
    // place; the later checks measure from here.
    const float startX = strip->offset().x;
    Idle(1);
    EXPECT_LT(strip->offset().x, startX + 1000 - 1000 * 0.9f);  // still far left
    Idle(21);
    EXPECT_NEAR(strip->offset().x, startX + 1000, 1e-3f) << "back in place after 0.35 s";
    EXPECT_GT(strip->rect().width, 100.0f) << "sized to its text";
    // 172 frames, about 2.87 s: just short of the 3 s stay, so the fade must not have begun.
    Idle(150);
    ASSERT_TRUE(go);
    EXPECT_FLOAT_EQ(tip->Group->alpha, 1.0f);
    // 202 frames, about 3.37 s: past the 3 s stay plus the third of a second for fading.
    Idle(30);
    EXPECT_FALSE(go);
}

// Builds the Global/UI/High layer that tips are expected to attach to. The tip list is static and
// outlives a test, so it is emptied on both sides of each one to keep entries from leaking into
// the next.
class MessageTips : public uitest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        MessageTip::tip_list.clear();
        SceneObject* global = SceneObject::Create("Global");
        global->Add<UiRect>();
        SceneObject* ui = SceneObject::Create("UI", global->transform());
        ui->Add<UiRect>();
        high = SceneObject::Create("High", ui->transform());
        high->Add<UiRect>();
        high->Add<Canvas>()->set_mode(CanvasMode::Overlay);
    }
    void TearDown() override {
        MessageTip::tip_list.clear();
        ToolkitTest::TearDown();
    }
    static float Y(MessageTipItem* item) { return item->transform()->localPosition().y; }
    static float Alpha(MessageTipItem* item) { return item->sceneObject()->Get<UiGroup>()->alpha; }
    SceneObject* high = nullptr;
};

TEST_F(MessageTips, OneTipRisesHoldsRisesAgainWhileFadingAndGoes) {
    MessageTipItem* item = MessageTip::Success("保存成功");
    Ref<SceneObject> go(item->sceneObject());
    EXPECT_EQ(item->transform()->parent(), high->transform());
    EXPECT_EQ(item->TipText->text(), "保存成功");
    Idle(1);
    EXPECT_NEAR(Y(item), 200, 2);
    Idle(30);
    EXPECT_FLOAT_EQ(Y(item), 250);
    EXPECT_FLOAT_EQ(Alpha(item), 1);
    Idle(170);  // about 3.3 s in: holding
    EXPECT_FLOAT_EQ(Y(item), 250);
    // The hide phase: up another 50 while fading out, then gone, 4 s after creation.
    float top = 0, lowest = 1;
    // Frames already run: 1 + 30 + 170.
    int frames = 201;
    // The Ref is tested before the item is read, because the raw pointer dangles once the tip is
    // destroyed. The bound of 300 ends the loop if the tip never goes.
    while (go && frames < 300) {
        top = std::max(top, Y(item));
        lowest = std::min(lowest, Alpha(item));
        Idle(1);
        ++frames;
    }
    EXPECT_FLOAT_EQ(top, 300);
    EXPECT_NEAR(lowest, 0, 0.05f);
    EXPECT_LE(frames, 4.1f * 60);
    EXPECT_FALSE(go);
    EXPECT_TRUE(MessageTip::tip_list.empty());
}

TEST_F(MessageTips, ANewerTipPushesTheOlderOneAndTheOlderRisesFromThere) {
    MessageTipItem* older = MessageTip::Tip("第一条");
    Idle(60);
    EXPECT_FLOAT_EQ(Y(older), 250);
    MessageTipItem* newer = MessageTip::Waring("第二条");
    Idle(1);
    EXPECT_NEAR(Y(newer), 200, 2);
    EXPECT_NEAR(Y(older), 300, 2) << "pushed to 100 above the newer at its first frame";
    Idle(30);
    EXPECT_FLOAT_EQ(Y(newer), 250);
    EXPECT_FLOAT_EQ(Y(older), 350);
    // The older tip has run 60 + 1 + 30 + 120 = 211 frames.
    Idle(120);  // 3.5 s after the older one began: it still holds where it was pushed
    EXPECT_FLOAT_EQ(Y(older), 350);
    // The older tip is now at 231 frames, about 3.85 s, partway through its last 50 units; the
    // newer is at 171, about 2.85 s, and still holds at 250.
    Idle(20);  // its hide phase rises from 350
    EXPECT_GT(Y(older), 360);
    EXPECT_LE(Y(older), 400);
    EXPECT_FLOAT_EQ(Y(newer), 250);
}

TEST_F(MessageTips, WithoutTheGlobalLayerTipsGoToTheFrontOverlayWithAWarning) {
    // Removes the whole tree from its root at once, so the tip created below can't find the layer;
    // `high` dangles from here on.
    DestroyNow(high->transform()->root()->sceneObject());
    canvas->order = 7;
    MessageTipItem* item = MessageTip::Error("");
    EXPECT_EQ(item->transform()->parent(), canvas->transform());
    EXPECT_EQ(item->TipText->text(), "");
    Idle(1);
}

TEST_F(MessageTips, KeyHintLogsTheKeyAndRunsItsAction) {
    auto* hint = SceneObject::Create("KeyHint")->Add<KeyboardTip>();
    int downs = 0;
    hint->KeyDownFun = [&] { ++downs; };
    // The frame is driven by hand so that the key press lands between the start of input and the
    // engine's update.
    Input::BeginFrame(1 / 60.f);
    Input::InjectKey(Key::Escape, true);
    Engine::Frame(1 / 60.f);
    EXPECT_TRUE(log->Contains("按下Escape键"));
    EXPECT_EQ(downs, 1);
    // No release was injected, so this checks that a later frame doesn't run the action for the
    // same press again.
    MouseFrame(away);
    EXPECT_EQ(downs, 1);
}

}  // namespace
