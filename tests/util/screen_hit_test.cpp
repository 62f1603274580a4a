// Screen-space hit tests with injected mouse input: the opaque-pixel test and its threshold,
// occlusion by other elements but not by the image's children, the rectangle test, the
// click-outside check, and the corners of a turned box collider.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/collider.h"
#include "engine/render/texture.h"
#include "tests/engine/ui/ui_fixture.h"
#include "util/scene/ScreenHitTest.h"

using namespace hs;
using namespace hs::util;

namespace {

// Drives the screen-space hit tests with an injected mouse on a canvas whose middle is at (400,
// 300). A test places elements around that middle, moves the pointer with PointAt, which also runs
// a frame, and only then asks the helper, so the answer reflects the layout and input of that
// frame. The fixture creates a pointer router and a canvas anew for each test. Expected hits
// follow from the elements' pixel ranges, so changing a size or an offset means working out the
// pointer positions again.
class ScreenHits : public hs::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        router = SceneObject::Create("PointerRouter")->Add<PointerRouter>();
        canvas = MakeCanvas();
    }
    // A 100 × 100 image in the middle of the screen (350..450, 250..350) whose 10 × 10 texture
    // has alpha `left` in its left half and `right` in its right half.
    Image* MakeImage(float left, float right, const std::string& name = "Image") {
        auto tex = std::make_shared<Texture>(10, 10, "halves");
        // Each texel covers 10 screen pixels: pointer x 360 falls on column 1 in the left half,
        // 440 on column 9 in the right half.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) tex->SetPixel(x, y, Color{1, 1, 1, x < 5 ? left : right});
        auto* img = Element(canvas->transform(), name, {0, 0}, {100, 100})->Add<Image>();
        img->sprite = Sprite::Create(tex, "halves");
        return img;
    }
    // The input has to be injected between BeginFrame and the engine frame that handles it. A
    // press stays down afterwards, so a caller that wants another press must release the button
    // first.
    void PointAt(Vector2 p, bool press = false) {
        Input::BeginFrame(1 / 60.f);
        Input::InjectMousePosition(p);
        if (press) Input::InjectMouseButton(0, true);
        Engine::Frame(1 / 60.f);
    }
    PointerRouter* router = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(ScreenHits, OpaquePixelsCountFromAlphaOneTenth) {
    struct Case {
        float left, right;
        Vector2 pointer;
        bool expected;
    };
    // The threshold is inclusive: an alpha of 0.1 counts as a hit, 0.09 does not.
    const Case cases[] = {
        {0, 1, {360, 300}, false},  // a fully transparent pixel
        {0, 1, {440, 300}, true},   // an opaque one
        {0.1f, 0.1f, {400, 300}, true}, {0.09f, 0.09f, {400, 300}, false},
        {1, 1, {500, 300}, false},  // outside the rectangle
    };
    for (const Case& c : cases) {
        Image* img = MakeImage(c.left, c.right);
        PointAt(c.pointer);
        EXPECT_EQ(ImageExtensions::IsMouseOverNonTransparentArea(img), c.expected)
            << c.left << "/" << c.right << " at " << c.pointer.x;
        // Removed at once so that the images of different rows never lie on top of each other.
        DestroyNow(img->sceneObject());
    }
    Image* bare = MakeImage(1, 1);
    // An image without a sprite has no pixels to test, so it is never hit, and a null image is
    // treated the same way.
    bare->sprite = nullptr;
    PointAt({400, 300});
    EXPECT_FALSE(ImageExtensions::IsMouseOverNonTransparentArea(bare));
    EXPECT_FALSE(ImageExtensions::IsMouseOverNonTransparentArea(nullptr));
}

TEST_F(ScreenHits, AnotherElementInFrontOccludesButTheImagesOwnChildDoesNot) {
    Image* img = MakeImage(1, 1);
    // The child covers 380..420 by 280..320, right under the pointer and in front of its parent.
    SceneObject* child = Element(img->transform(), "Child", {0, 0}, {40, 40});
    child->Add<Image>();
    PointAt({400, 300});
    // The last argument turns the occlusion check on. The child is the front-most element here but
    // belongs to the image, so the hit stands.
    EXPECT_TRUE(ImageExtensions::IsMouseOverNonTransparentArea(img, nullptr, true));
    auto under = ImageExtensions::GetUIElementsAtMousePosition(canvas);
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(under[0], child) << "front-most first";
    EXPECT_EQ(under[1], img->sceneObject());

    // Added after the image under the same parent, so it is drawn in front of it. As it is no
    // descendant of the image, it blocks the hit.
    Element(canvas->transform(), "Cover", {0, 0}, {40, 40})->Add<Image>();
    PointAt({400, 300});
    EXPECT_FALSE(ImageExtensions::IsMouseOverNonTransparentArea(img, nullptr, true));
    EXPECT_TRUE(ImageExtensions::IsMouseOverNonTransparentArea(img, nullptr, false));
    // Inside the image's 350..450 by 250..350 but past the cover's right and upper edges at 420
    // and 320.
    PointAt({440, 340});  // beside the cover
    EXPECT_TRUE(ImageExtensions::IsMouseOverNonTransparentArea(img, nullptr, true));
}

// The elements under the pointer are the asked canvas's own, even where another canvas has
// elements at the same place drawn in front of them.
TEST_F(ScreenHits, ElementsUnderThePointerComeFromTheAskedCanvasOnly) {
    Image* img = MakeImage(1, 1, "Below");
    Canvas* front = MakeCanvas(CanvasMode::Overlay, "FrontCanvas");
    // The higher order puts this canvas in front of the fixture's canvas, at the same place on
    // screen.
    front->order = 5;
    SceneObject* cover = Element(front->transform(), "Cover", {0, 0}, {40, 40});
    cover->Add<Image>();
    // Carries a canvas but no image, so it never appears in the results itself.
    SceneObject* nested = Element(front->transform(), "Nested", {0, 0}, {60, 60});
    nested->Add<Canvas>();
    SceneObject* inNested = Element(nested->transform(), "InNested", {0, 0}, {20, 20});
    inNested->Add<Image>();
    PointAt({400, 300});
    using List = std::vector<SceneObject*>;
    EXPECT_EQ(ImageExtensions::GetUIElementsAtMousePosition(canvas), (List{img->sceneObject()}));
    // A canvas also reports the elements of canvases nested in it. The nested one comes later
    // among the children, so its element is listed before the cover.
    EXPECT_EQ(ImageExtensions::GetUIElementsAtMousePosition(front), (List{inNested, cover}));
    // The reverse does not hold: the nested canvas does not report the cover of the canvas around
    // it.
    EXPECT_EQ(ImageExtensions::GetUIElementsAtMousePosition(nested->Get<Canvas>()), (List{inNested}));
    EXPECT_TRUE(ImageExtensions::GetUIElementsAtMousePosition(nullptr).empty());
}

TEST_F(ScreenHits, RectangleTest) {
    // The zone has no image, so only its rectangle counts: centred on (500, 300), it spans
    // 450..550 by 275..325.
    auto* rt = Element(canvas->transform(), "Zone", {100, 0}, {100, 50})->Get<UiRect>();
    PointAt({520, 310});
    EXPECT_TRUE(CanvasExtensions::IsMouseOverUI(canvas, rt));
    PointAt({400, 300});
    EXPECT_FALSE(CanvasExtensions::IsMouseOverUI(canvas, rt));
    EXPECT_FALSE(CanvasExtensions::IsMouseOverUI(canvas, nullptr));
}

TEST_F(ScreenHits, ClickOutsideCallsOnlyOnAPressOutsideTheTarget) {
    Image* target = MakeImage(1, 1, "Target");
    // Centred on (430, 330), so it covers 420..440 by 320..340 within the target.
    SceneObject* child = Element(target->transform(), "Child", {30, 30}, {20, 20});
    child->Add<Image>();
    struct Case {
        const char* what;
        bool on, press;
        Vector2 at;
        bool targetSet;
        bool calls;
    };
    // The action needs all three: the check switched on, a press in this frame, and a pointer that
    // is neither on the target nor on a child of it. Without a target every press counts as
    // outside, even one on the image.
    const Case cases[] = {
        {"off", false, true, {10, 10}, true, false},
        {"no press", true, false, {10, 10}, true, false},
        {"on the target", true, true, {360, 260}, true, false},
        {"on its child", true, true, {430, 330}, true, false},
        {"on empty space", true, true, {10, 10}, true, true},
        {"no target", true, true, {400, 300}, false, true},
    };
    for (const Case& c : cases) {
        ClickOff off;
        off.On = c.on;
        if (c.targetSet) off.RayCastTarget = hs::Ref(target->sceneObject());
        int calls = 0;
        PointAt(c.at, c.press);
        CheckOffExtensions::CheckOff(off, [&] { ++calls; });
        EXPECT_EQ(calls, c.calls ? 1 : 0) << c.what;
        // Releases the button in a frame of its own; otherwise the next row would see a held
        // button instead of a new press.
        Input::BeginFrame(1 / 60.f);
        Input::InjectMouseButton(0, false);
        Engine::Frame(1 / 60.f);
    }
    ClickOff off{true, {}};
    PointAt({10, 10}, true);
    CheckOffExtensions::CheckOff(off, nullptr);  // a missing action is skipped
    // The possible descendant comes first and the ancestor second; swapping them changes the
    // answer, as the last check shows.
    EXPECT_TRUE(CheckOffExtensions::IsChildOrSame(child, target->sceneObject()));
    EXPECT_TRUE(CheckOffExtensions::IsChildOrSame(child, child));
    EXPECT_FALSE(CheckOffExtensions::IsChildOrSame(target->sceneObject(), child));
}

TEST_F(ScreenHits, BoxCornersTurnWithTheObject) {
    struct Case {
        float angle;
        Vector3 scale;
        Vector3 first, third;  // bottom-left and top-right before turning
    };
    // The box is 2 by 1 and centred, so its first corner is (-1, -0.5). A quarter turn maps (x, y)
    // to (-y, x), giving (0.5, -1); a scale of 2 in x gives (-2, -0.5).
    const Case cases[] = {
        {0, {1, 1, 1}, {-1, -0.5f, 0}, {1, 0.5f, 0}},
        {90, {1, 1, 1}, {0.5f, -1, 0}, {-0.5f, 1, 0}},
        {0, {2, 1, 1}, {-2, -0.5f, 0}, {2, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SceneObject* go = SceneObject::Create("Box");
        go->transform()->set_localScale(c.scale);
        go->transform()->set_angles({0, 0, c.angle});
        auto* box = go->Add<BoxCollider>();
        box->set_size({2, 1});
        auto pts = BoxShapeExtensions::GetPoints(box);
        ASSERT_EQ(pts.size(), 4u);
        // Corners keep their index when the box turns, so index 0 is the original bottom-left
        // corner wherever it ends up on screen.
        EXPECT_NEAR(pts[0].x, c.first.x, 1e-4f) << c.angle;
        EXPECT_NEAR(pts[0].y, c.first.y, 1e-4f) << c.angle;
        EXPECT_NEAR(pts[2].x, c.third.x, 1e-4f) << c.angle;
        EXPECT_NEAR(pts[2].y, c.third.y, 1e-4f) << c.angle;
        EXPECT_FLOAT_EQ(pts[1].z, 0);
        DestroyNow(go);
    }
}

}  // namespace
