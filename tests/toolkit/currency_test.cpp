// The currency bar on the headless clock: counting to a new value over 0.35 s, the limit form,
// bars that share the watcher's entries, and its two buttons clicked with the pointer.
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "persistence/WatchController.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/Currency.h"
#include "toolkit/EffectButton.h"
#include "toolkit/Panel.h"
#include "toolkit/PopTip.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::toolkit;

namespace {

class CurrencyTest : public uitest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        rec = &PlayersDataController::Instance->PlayersSaveData;
        rec->金币 = 100;
        rec->钻石 = 5;
        rec->电量 = 40;
    }
    void TearDown() override {
        Scenes::UnloadAll();
        ToolkitTest::TearDown();
        EXPECT_TRUE(Currency::Currencys.empty());
    }
    Currency* MakeBar() {
        Currency* bar = Currency::Build(canvas->transform());
        Idle(1);  // its first frame: the watches begin
        return bar;
    }
    static Vector2 CentreOf(Component* c) {
        Vector3 k[4];
        dynamic_cast<UiRect*>(c->transform())->WorldCorners(k);
        return {(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
    }
    PlayersSaveData* rec = nullptr;
};

TEST_F(CurrencyTest, CountsToTheNewValueOverAThirdOfASecond) {
    Currency* bar = MakeBar();
    Idle(30);  // the first count, from the designer value to the record's
    EXPECT_EQ(bar->Gold->Value, 100);
    EXPECT_EQ(bar->Battery->ValueText->text(), "40");

    rec->金币 = 1100;
    // The watcher reports it in the next frame, whose tween pass already advances the count.
    std::vector<int32_t> seen;
    for (int i = 0; i < 20; ++i) {  // 20 frames: 0.33 s
        Idle(1);
        seen.push_back(bar->Gold->Value);
    }
    EXPECT_NEAR(seen.front(), 100 + 1000 / 21, 2);  // one frame of 0.35 s
    EXPECT_NEAR(seen[9], 100 + 10000 / 21, 2);
    EXPECT_LT(seen.back(), 1100);  // still counting just before 0.35 s
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    Idle(2);
    EXPECT_EQ(bar->Gold->Value, 1100);
    EXPECT_EQ(bar->Gold->ValueText->text(), "1,100");

    // A change mid-count starts from what is shown at that moment and ends on the new value.
    rec->金币 = 0;
    Idle(10);
    const int32_t mid = bar->Gold->Value;
    EXPECT_GT(mid, 0);
    rec->金币 = 50;
    Idle(30);
    EXPECT_EQ(bar->Gold->Value, 50);

    rec->电量 = -5;  // energy below nothing shows nothing
    Idle(30);
    EXPECT_EQ(bar->Battery->ValueText->text(), "0");
}

TEST_F(CurrencyTest, TheShownNumberAtEachProgress) {
    struct Case {
        int32_t old, target;
        float p;
        int32_t shown;
    };
    const Case cases[] = {
        {100, 1100, 0, 100}, {100, 1100, 0.5f, 600},          {100, 1100, 1, 1100}, {100, 1100, 1.5f, 1100},
        {0, 5, 0.5f, 2},                                       // 2.5 goes to the even neighbour
        {0, 7, 0.5f, 4},                                       // 3.5 likewise
        {10, 0, -1, 10},     {-5, 2147483647, 1, 2147483647},  // far apart: no overflow, ends on the value
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::CountAt(c.old, c.target, c.p), c.shown) << c.old << "->" << c.target << " at " << c.p;
}

TEST_F(CurrencyTest, TheLimitFormShowsValueOutOfMaximum) {
    CurrencyItem* item = SceneObject::Create("Item", canvas->transform())->Add<CurrencyItem>();
    UiRect* rt = dynamic_cast<UiRect*>(item->transform());
    item->ValueText = hs::Ref(UiBuild::AddText(UiBuild::Stretch("T", rt), "", 20));
    struct Case {
        int32_t v, max;
        const char* text;
    };
    const Case cases[] = {{120, 100, "100/100"}, {40, 100, "40/100"}, {-3, 100, "0/100"}, {1500, 2000, "1500/2000"}};
    for (const Case& c : cases) {
        item->SetValue(c.v, c.max);
        EXPECT_EQ(item->ValueText->text(), c.text);
        EXPECT_EQ(item->type(), CurrencyType::limit);
    }
    // A designer edit with no maximum goes back to the plain form.
    item->MaxValue = 0;
    item->Value = 1234567;
    item->OnValidate();
    EXPECT_EQ(item->type(), CurrencyType::normal);
    EXPECT_EQ(item->ValueText->text(), "1,234,567");
}

TEST_F(CurrencyTest, BarsShareTheWatchesAndTheLastOneEndsThem) {
    Currency* first = MakeBar();
    Idle(30);
    auto* w = WatchController::Instance;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Count(), 3);
    log->Clear();
    Currency* second = MakeBar();
    // It starts with the first bar's gold and diamonds and makes no new entry (no immediate call).
    EXPECT_EQ(second->Gold->Value, 100);
    EXPECT_EQ(second->Diamond->Value, 5);
    EXPECT_EQ(second->Battery->Value, 0);
    EXPECT_EQ(w->Count(), 3);
    EXPECT_TRUE(log->Contains("正在监听 值为 100"));
    rec->钻石 = 9;
    Idle(30);
    EXPECT_EQ(first->Diamond->Value, 9);
    EXPECT_EQ(second->Diamond->Value, 9);

    DestroyNow(first->sceneObject());
    EXPECT_EQ(w->Count(), 3);
    DestroyNow(second->sceneObject());
    EXPECT_EQ(w->Count(), 0);
    Currency* third = MakeBar();
    Idle(30);
    EXPECT_EQ(third->Diamond->Value, 9);  // immediate calls again
}

TEST_F(CurrencyTest, TheGoldButtonAsksAboutTheAdvertAndTheSettingsButtonOpensThePanel) {
    Currency* bar = MakeBar();
    UiRect* panelRt = UiBuild::Stretch("设置面板", dynamic_cast<UiRect*>(canvas->transform()));
    panelRt->sceneObject()->SetActive(false);
    bar->设置面板 = hs::Ref(panelRt->sceneObject()->Add<Panel>());
    DestroyNow(bar->sceneObject());  // remade with the panel set before its first frame
    bar = Currency::Build(canvas->transform());
    bar->设置面板 = hs::Ref(panelRt->sceneObject()->Get<Panel>());
    Idle(30);

    Click(CentreOf(bar->Gold->AddButton.get()));
    Idle(2);
    PopTip* tip = canvas->sceneObject()->FindInChildren<PopTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Info->text(), "是否观看广告领取奖励?");
    DestroyNow(tip->sceneObject());

    Click(CentreOf(bar->Diamond->AddButton.get()));  // does nothing
    Idle(2);
    EXPECT_EQ(canvas->sceneObject()->FindInChildren<PopTip>(), nullptr);

    Click(CentreOf(bar->设置按钮.get()));
    Idle(2);
    EXPECT_TRUE(panelRt->sceneObject()->activeInTree());
}

}  // namespace
