// What the "ui" draw hook puts in the draw list: positions flipped to y-down screen pixels,
// colours tinted by group alpha, camera canvases behind overlay ones, off-screen elements
// skipped; and the UI tween shortcuts driving elements over frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace hs;

namespace {

class Draw : public hs::testing::UiTest {
protected:
    const DrawList& DrawFrame() {
        DrawList::Current().Clear();
        Engine::Frame(1 / 60.f);
        return DrawList::Current();
    }
    static std::vector<DrawVertex> AllVertices(const DrawList& dl) {
        std::vector<DrawVertex> v;
        for (auto& b : dl.batches()) v.insert(v.end(), b.vertices.begin(), b.vertices.end());
        return v;
    }
};

TEST_F(Draw, ImagesBecomeFlippedQuadsTintedByGroupAlpha) {
    auto* canvas = MakeCanvas();
    auto* go = Element(canvas->transform(), "img", {0, 0}, {100, 50});
    auto* rt = go->Get<UiRect>();
    rt->set_minAnchor({0, 0});
    rt->set_maxAnchor({0, 0});
    rt->set_pivot({0, 0});
    rt->set_offset({10, 20});
    auto* img = go->Add<Image>();
    img->color = Color(1, 0, 0, 1);
    canvas->sceneObject()->Add<UiGroup>()->alpha = 0.5f;
    auto v = AllVertices(DrawFrame());
    ASSERT_EQ(v.size(), 4u);
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (auto& p : v) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y);
        maxY = std::max(maxY, p.position.y);
        EXPECT_EQ(p.color, Color(1, 0, 0, 0.5f));
    }
    EXPECT_FLOAT_EQ(minX, 10);
    EXPECT_FLOAT_EQ(maxX, 110);
    EXPECT_FLOAT_EQ(minY, 600 - 70);
    EXPECT_FLOAT_EQ(maxY, 600 - 20);

    // A half horizontal fill covers the left half; a nine-sliced sprite makes nine quads.
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillAmount = 0.5f;
    v = AllVertices(DrawFrame());
    float right = -1e9;
    for (auto& p : v) right = std::max(right, p.position.x);
    EXPECT_FLOAT_EQ(right, 60);
    img->sprite = Sprite::Create(std::make_shared<Texture>(30, 30), "panel", Vector4{10, 10, 10, 10});
    img->type = Image::Type::Sliced;
    EXPECT_EQ(DrawFrame().QuadCount(), 9u);
}

TEST_F(Draw, OutlineDrawsFourFlatCopiesUnderTheElement) {
    auto* canvas = MakeCanvas();
    auto* go = Element(canvas->transform(), "img", {0, 0}, {100, 50});
    auto* img = go->Add<Image>();
    img->color = Color(1, 1, 1, 0.5f);
    auto* outline = go->Add<Outline>();
    outline->color = Color(0, 0, 0, 1);
    outline->offset = {3, 2};
    auto v = AllVertices(DrawFrame());
    ASSERT_EQ(v.size(), 20u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(v[i].color, Color(0, 0, 0, 0.5f)) << i;  // under, with the image's alpha
    EXPECT_EQ(v[16].color, Color(1, 1, 1, 0.5f));
    // The copies sit at the four diagonal offsets (y down on screen).
    EXPECT_FLOAT_EQ(v[0].position.x - v[16].position.x, 3);
    EXPECT_FLOAT_EQ(v[0].position.y - v[16].position.y, -2);
    EXPECT_FLOAT_EQ(v[12].position.x - v[16].position.x, -3);
    EXPECT_FLOAT_EQ(v[12].position.y - v[16].position.y, 2);
    outline->set_enabled(false);
    EXPECT_EQ(AllVertices(DrawFrame()).size(), 4u);
}

TEST_F(Draw, CameraCanvasesDrawFirstAndOffscreenElementsAreSkipped) {
    auto* camGo = SceneObject::Create("cam");
    camGo->transform()->set_position({0, 0, -10});
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->orthoSize = 3;
    auto* hud = MakeCanvas(CanvasMode::Overlay, "hud");
    hud->order = -10;
    Element(hud->transform(), "hudImg", {0, 0}, {10, 10})->Add<Image>()->color = Color::green();
    auto* world = MakeCanvas(CanvasMode::World, "world");
    world->camera = hs::Ref(cam);
    world->order = 10;
    auto* wrt = world->uiRect();
    wrt->set_extraSize({2, 2});
    wrt->set_position({0, 0, 0});
    Element(world->transform(), "near", {0, 0}, {1, 1})->Add<Image>()->color = Color::red();
    Element(world->transform(), "far", {50, 0}, {1, 1})->Add<Image>();
    const DrawList& dl = DrawFrame();
    EXPECT_EQ(UiSystem::lastDrawnGraphics(), 2);  // "far" lies outside the view
    auto v = AllVertices(dl);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v.front().color, Color::red());  // the world canvas first, the overlay on top
    EXPECT_EQ(v.back().color, Color::green());
    // 1 world unit at ortho size 3 on a 600-pixel screen is 100 pixels, centred.
    float minX = 1e9, maxX = -1e9;
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
    }
    EXPECT_NEAR(minX, 350, 0.01);
    EXPECT_NEAR(maxX, 450, 0.01);
}

// The draw pass remembers where a resting element lies and passes over one far from the view
// without building it; whatever brings it into view must bring it back, and taking it away again
// must leave it out.
TEST_F(Draw, AnElementOutOfViewIsDrawnAgainWhateverBringsItBack) {
    struct Case {
        const char* what;
        std::function<void(SceneObject*holder, UiRect*rt, Camera*cam)> bring, away;
    };
    const std::vector<Case> cases = {
        {"its own move",
         [](SceneObject*, UiRect* rt, Camera*) {
             rt->set_offset({0, 0});
         },
         [](SceneObject*, UiRect* rt, Camera*) {
             rt->set_offset({50, 0});
         }},
        {"its parent's move",
         [](SceneObject* h, UiRect*, Camera*) {
             h->Get<UiRect>()->set_offset({-50, 0});
         },
         [](SceneObject* h, UiRect*, Camera*) {
             h->Get<UiRect>()->set_offset({0, 0});
         }},
        {"its rectangle growing",
         [](SceneObject*, UiRect* rt, Camera*) {
             rt->set_extraSize({110, 1});
         },
         [](SceneObject*, UiRect* rt, Camera*) {
             rt->set_extraSize({1, 1});
         }},
        {"its parent's shrinking",
         [](SceneObject* h, UiRect*, Camera*) {
             h->transform()->set_localScale({0.05f, 0.05f, 1});
         },
         [](SceneObject* h, UiRect*, Camera*) {
             h->transform()->set_localScale({1, 1, 1});
         }},
        {"the camera's move",
         [](SceneObject*, UiRect*, Camera* cam) {
             cam->transform()->set_position({50, 0, -10});
         },
         [](SceneObject*, UiRect*, Camera* cam) {
             cam->transform()->set_position({0, 0, -10});
         }},
        {"the camera's zoom", [](SceneObject*, UiRect*, Camera* cam) { cam->orthoSize = 40; },
         [](SceneObject*, UiRect*, Camera* cam) { cam->orthoSize = 3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* camGo = SceneObject::Create("cam");
        camGo->transform()->set_position({0, 0, -10});
        auto* cam = camGo->Add<Camera>();
        cam->orthographic = true;
        cam->orthoSize = 3;  // 4 × 3 world units either side of the centre on 800 × 600
        auto* world = MakeCanvas(CanvasMode::World, "world");
        world->camera = hs::Ref(cam);
        world->uiRect()->set_extraSize({2, 2});
        world->uiRect()->set_position({0, 0, 0});
        SceneObject* holder = Element(world->transform(), "holder", {0, 0}, {1, 1});
        SceneObject* far = Element(holder->transform(), "far", {50, 0}, {1, 1});
        far->Add<Image>();
        DrawFrame();
        EXPECT_EQ(UiSystem::lastDrawnGraphics(), 0);
        DrawFrame();  // a second frame, from what the first remembered
        EXPECT_EQ(UiSystem::lastDrawnGraphics(), 0);
        c.bring(holder, far->Get<UiRect>(), cam);
        DrawFrame();
        EXPECT_EQ(UiSystem::lastDrawnGraphics(), 1);
        c.away(holder, far->Get<UiRect>(), cam);
        DrawFrame();
        EXPECT_EQ(UiSystem::lastDrawnGraphics(), 0);
        Destroy(world->sceneObject());
        Destroy(camGo);
        Frames(1);
    }
}

// The list keeps its batches' storage from frame to frame; a frame shows only what it added.
TEST_F(Draw, EachFrameShowsOnlyWhatItDrew) {
    auto* canvas = MakeCanvas();
    std::vector<Image*> images;
    for (int i = 0; i < 3; ++i) {
        auto* img = Element(canvas->transform(), "img" + std::to_string(i), {20.f * i, 0}, {10, 10})->Add<Image>();
        img->sprite = Sprite::Create(std::make_shared<Texture>(4, 4), "s" + std::to_string(i));  // a batch each
        images.push_back(img);
    }
    EXPECT_EQ(DrawFrame().batches().size(), 3u);
    std::weak_ptr<Texture> dropped = images[0]->sprite->texture;
    images[0]->sprite.reset();
    images[1]->set_enabled(false);
    const DrawList& dl = DrawFrame();
    ASSERT_EQ(dl.batches().size(), 2u);  // the untextured first picture, the third
    EXPECT_EQ(dl.batches()[0].texture, nullptr);
    EXPECT_EQ(dl.QuadCount(), 2u);
    for (const DrawBatch& b : dl.batches()) EXPECT_EQ(b.vertices.size(), 4u);
    DrawList::Current().Clear();
    EXPECT_TRUE(dropped.expired()) << "a cleared list keeps no picture alive";
}

TEST_F(Draw, TextDrawsOneQuadPerRunAndGuiLabelsComeLast) {
    auto* canvas = MakeCanvas();
    auto* t = Element(canvas->transform(), "t", {0, 0}, {300, 100})->Add<Text>();
    t->font = &font;
    t->set_text("a <color=#00FF00>b</color>");
    struct Hud : Component {
        void OnOverlayText() override { OverlayText::Label({5, 5, 100, 20}, "fps"); }
    };
    canvas->sceneObject()->Add<Hud>();
    Frames(1);
    const DrawList& dl = DrawFrame();
    EXPECT_EQ(dl.QuadCount(), 3u);  // "a ", "b", the label
    auto v = AllVertices(dl);
    EXPECT_FLOAT_EQ(v.back().position.x, 5);
}

TEST_F(Draw, TweenShortcutsDriveElementsAndStopWithThem) {
    auto* canvas = MakeCanvas();
    auto* go = Element(canvas->transform(), "e", {0, 0}, {10, 10});
    auto* group = go->Add<UiGroup>();
    auto* rt = go->Get<UiRect>();
    TweenFade(group, 0, 0.5f);
    TweenOffset(rt, {100, 50}, 0.5f);
    TweenExtraSize(rt, {30, 40}, 0.5f);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_EQ(rt->offset(), Vector2(100, 50));
    EXPECT_EQ(rt->extraSize(), Vector2(30, 40));
    auto* img = go->Add<Image>();
    TweenColor(img, Color::red(), 1);
    Frames(2);
    Destroy(go);
    Seconds(1);  // the tween ends quietly with its element
}

}  // namespace
