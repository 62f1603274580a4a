// The small widgets: the value bar with and without its percentage, the looping animation's
// shortest run, its reversed runs with rests and its scale on all axes, the cover-fit picture
// (centred and hung from the bottom) and the item slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/texture.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/SmallWidgets.h"

using namespace hs;
using namespace hs::toolkit;

namespace {

// Assembles each widget from bare elements, fills its public fields by hand and checks what it
// writes to other components: text, colour, alpha, scale, size or sprite. The value bar and the
// item slot react within their setters, so their tests run no frames. The looping animation and
// the cover fit do their work as frames pass, so those tests advance time before reading. The
// expected numbers follow from the sizes and durations that the tests set.
class SmallWidgets : public uitest::ToolkitTest {
protected:
    // The tests need just a size and an identity. Each call makes a new sprite, so two pictures of
    // the same size still differ when their pointers are compared.
    static std::shared_ptr<Sprite> Picture(int w, int h) {
        return Sprite::Create(std::make_shared<Texture>(w, h, "picture"));
    }
};

TEST_F(SmallWidgets, ValueBarShowsAPercentageWithItsBarOrAPlainValue) {
    SceneObject* go = Element(canvas->transform(), "Attr", {0, 0}, {400, 50});
    auto* item = go->Add<Attritem>();
    item->ValueText = hs::Ref(Element(go->transform(), "Value", {0, 0}, {100, 50})->Add<Text>());
    SceneObject* sliderGo = Element(go->transform(), "Bar", {0, 0}, {200, 20});
    item->Slider = hs::Ref(sliderGo->Add<Slider>());
    // With a maximum of 100 the bar takes the percentage as it stands: 45 is stored as 45, not as
    // 0.45.
    item->Slider->set_maxValue(100);
    SceneObject* fill = Element(sliderGo->transform(), "Fill", {0, 0}, {200, 20});
    Image* fillImage = fill->Add<Image>();
    item->Slider->fillRect = hs::Ref(fill->Get<UiRect>());

    item->Ratio = true;
    const Color green{0, 1, 0, 1};
    item->SetColor(green);
    item->SetValue(45);
    EXPECT_EQ(item->ValueText->text(), "45%");
    EXPECT_FLOAT_EQ(item->Slider->value(), 45);
    EXPECT_EQ(fillImage->color, green);
    EXPECT_TRUE(sliderGo->selfActive());
    EXPECT_FLOAT_EQ(item->ValueText->sceneObject()->Get<LayoutItem>()->flexibleWidth(), 0);

    item->Ratio = false;
    // Both setters are called again after Ratio changes, before the bar's visibility and the
    // layout are checked.
    item->SetValue(45);
    EXPECT_EQ(item->ValueText->text(), "45");
    item->SetColor(green);
    EXPECT_FALSE(sliderGo->selfActive()) << "without a percentage the bar hides";
    // The flexible width goes from 0 to 1, so the value text can take up the room that the hidden
    // bar leaves.
    EXPECT_FLOAT_EQ(item->ValueText->sceneObject()->Get<LayoutItem>()->flexibleWidth(), 1);

    // Has neither a text nor a slider, so both setters must cope with empty references, and the
    // value is stored all the same.
    auto* bare = Element(canvas->transform(), "Bare", {0, 0}, {10, 10})->Add<Attritem>();
    bare->SetColor(green);  // nothing to colour without a bar
    bare->SetValue(3);
    EXPECT_EQ(bare->Value, 3);
}

TEST_F(SmallWidgets, LoopingAnimationDimsAndComesBackThenRestsAndRepeats) {
    SceneObject* go = Element(canvas->transform(), "Pulse", {0, 0}, {50, 50});
    auto* anim = go->Add<VemlaAnimation>();
    // Alpha goes from 1 to 0.2 in 0.5 seconds, comes back in another 0.5 and then rests for 2, so
    // the next run starts about 3 seconds after the first.
    anim->AnimationInfos = {{VemlaAnimationType::透明度, 0.5f, 1, 0.2f, 2, 0, true}};
    float low = 1;
    for (int i = 0; i < 36; ++i) {  // half a second (and the first frames): down to 0.2
        MouseFrame(away);
        // The minimum is kept because 36 frames are 0.6 seconds, by which time alpha is already
        // rising again.
        low = std::min(low, anim->Group()->alpha);
    }
    EXPECT_NEAR(low, 0.2f, 0.02f);
    // About 1.1 seconds in all, just past the end of the way back at 1.0.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(anim->Group()->alpha, 1) << "back after 2 × Duration";
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(anim->Group()->alpha, 1) << "resting";
    // The waits now add up to 0.6 + 0.5 + 1.5 + 0.8 = 3.4 seconds, some 0.4 into the second run,
    // when alpha is well below 1.
    Seconds(0.8f);
    EXPECT_LT(anim->Group()->alpha, 0.9f) << "the next run began after the 2-second rest";

    // No frame runs between the two calls, so being switched off is enough by itself to end the
    // runs, and switching on does not start them again.
    go->SetActive(false);
    go->SetActive(true);
    float before = anim->Group()->alpha;
    Seconds(3);
    EXPECT_FLOAT_EQ(anim->Group()->alpha, before) << "deactivation ends the runs for good";
}

TEST_F(SmallWidgets, AZeroDurationRunsOverATenthAndScaleDrivesEveryAxis) {
    SceneObject* go = Element(canvas->transform(), "Grow", {0, 0}, {50, 50});
    auto* anim = go->Add<VemlaAnimation>();
    // The scale goes from 1 to 2 with a duration of 0, which is run as 0.1 seconds. There is no
    // way back, and the 10-second rest keeps the next run out of this test.
    anim->AnimationInfos = {{VemlaAnimationType::缩放, 0, 1, 2, 10, 0, false}};
    // The first of these three frames starts the run and the other two advance it by 2 / 60, about
    // 0.033 of its 0.1 seconds.
    MouseFrame(away);
    MouseFrame(away);
    MouseFrame(away);
    Vector3 s = go->transform()->localScale();
    EXPECT_GT(s.x, 1.05f);
    EXPECT_LT(s.x, 2.f) << "still on its way after 2 frames of a 0.1-second run";
    EXPECT_FLOAT_EQ(s.y, s.x);
    EXPECT_FLOAT_EQ(s.z, s.x);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
}

TEST_F(SmallWidgets, CoverFitKeepsTheAspectAndCanHangFromTheBottom) {
    // A nested canvas of 1920 × 1080: the nearest canvas sets the size to cover.
    SceneObject* parent = Element(canvas->transform(), "Screen", {0, 0}, {1920, 1080});
    parent->Add<Canvas>();
    SceneObject* go = Element(parent->transform(), "Background", {30, 40}, {10, 10});
    // For a square picture the wider side decides: k = max(1920 / 1000, 1080 / 1000) = 1.92, which
    // gives 1920 by 1920, 840 more than the screen's height.
    go->Add<Image>()->sprite = Picture(1000, 1000);
    auto* fit = go->Add<ImageAutoSizeToScene>();
    fit->定位 = 定位::正下方;
    MouseFrame(away);
    auto* rt = go->Get<UiRect>();
    Vector2 size = rt->rect().size();
    EXPECT_FLOAT_EQ(size.x, 1920);
    EXPECT_FLOAT_EQ(size.y, 1920);
    // Both anchors and the pivot sit at the middle of the bottom edge, so the surplus height goes
    // upwards and the bottom of the picture stays in view.
    EXPECT_EQ(rt->minAnchor(), (Vector2{0.5f, 0}));
    EXPECT_EQ(rt->maxAnchor(), (Vector2{0.5f, 0}));
    EXPECT_EQ(rt->pivot(), (Vector2{0.5f, 0}));

    SceneObject* centred = Element(parent->transform(), "Centred", {30, 40}, {10, 10});
    // Here the height decides, since the picture is flatter than the screen: 400 × 10.8 = 4320
    // wide and 100 × 10.8 = 1080 high.
    centred->Add<Image>()->sprite = Picture(400, 100);
    centred->Add<ImageAutoSizeToScene>();
    MouseFrame(away);
    auto* crt = centred->Get<UiRect>();
    EXPECT_NEAR(crt->rect().width, 4320, 0.01f) << "k = max(1920 / 400, 1080 / 100) = 10.8";
    EXPECT_NEAR(crt->rect().height, 1080, 0.01f);
    EXPECT_EQ(crt->pivot(), (Vector2{0.5f, 0.5f}));
}

TEST_F(SmallWidgets, ItemSlotShowsTheItemWithItsQualityOrAnUnidentifiedItem) {
    // The last call asks for a quality that does not exist, which is logged as an error, so errors
    // have to be allowed in this test.
    allowErrors = true;
    SceneObject* go = Element(canvas->transform(), "Slot", {0, 0}, {100, 100});
    auto* prop = go->Add<UI_Prop>();
    prop->品质image = hs::Ref(Element(go->transform(), "Frame", {0, 0}, {100, 100})->Add<Image>());
    prop->物品image = hs::Ref(Element(go->transform(), "Item", {0, 0}, {80, 80})->Add<Image>());
    prop->未知物品 = hs::Ref(Element(go->transform(), "Unknown", {0, 0}, {80, 80})->Add<Image>());
    // Two entries make 0 and 1 the valid qualities.
    prop->物品品质 = {Picture(8, 8), Picture(8, 8)};
    prop->未知品质 = Picture(4, 4);
    auto sword = Picture(16, 16);

    prop->设置物品(sword, 1);
    EXPECT_TRUE(prop->物品image->sceneObject()->selfActive());
    EXPECT_EQ(prop->物品image->sprite, sword);
    EXPECT_EQ(prop->品质image->sprite, prop->物品品质[1]);
    EXPECT_FALSE(prop->未知物品->sceneObject()->selfActive());

    prop->未知();
    EXPECT_FALSE(prop->物品image->sceneObject()->selfActive());
    EXPECT_TRUE(prop->未知物品->sceneObject()->selfActive());
    EXPECT_EQ(prop->品质image->sprite, prop->未知品质);

    prop->设置物品(sword, 5);  // no such quality: logged, the frame stays
    // The slot was unidentified before the call, so its frame still shows that sprite: the bad
    // quality leaves the frame alone while the item itself is shown.
    EXPECT_EQ(prop->品质image->sprite, prop->未知品质);
    EXPECT_TRUE(prop->物品image->sceneObject()->selfActive());
}

}  // namespace
