// Fitting the interface to the screen: Config's scale from two named resolutions, SafeArea's
// rectangle for the band combinations at several canvas scales, and the scene builders putting
// both on every interface canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/template.h"
#include "engine/platform/backend.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "shell/DisplaySettings.h"
#include "tests/shell/shell_fixture.h"

using namespace hs;
using namespace hs::shell;

namespace shelltest {
namespace {

// Fixture for tests that change the screen's size and bands. The viewport is shared by all tests,
// so TearDown returns it to 720 by 1280 without bands.
class DisplayTest : public ShellTest {
protected:
    void TearDown() override {
        SetScreenViewport(720, 1280);
        ShellTest::TearDown();
    }
    /// A root canvas with a fixed scale and a full-screen SafeArea child.
    SafeArea* SafeCanvas(float scale, float minHeight = 0) {
        SceneObject* go = SceneObject::Create("Canvas");
        go->Add<UiRect>();
        go->Add<Canvas>()->set_mode(CanvasMode::Overlay);
        auto* scaler = go->Add<CanvasScale>();
        scaler->scaleFactor = scale;
        SceneObject* child = SceneObject::Create("SafeArea", go->transform());
        auto* rt = child->Add<UiRect>();
        rt->set_minAnchor({0, 0});
        rt->set_maxAnchor({1, 1});
        auto* safe = child->Add<SafeArea>();
        safe->minHeight = minHeight;
        return safe;
    }
    // Compares the whole message, not a part of it, and returns a count, so a check for 1 also
    // catches a line logged twice.
    int InfoWith(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries)
            if (e.type == LogLevel::Info && e.message == text) ++n;
        return n;
    }
};

TEST_F(DisplayTest, ConfigScalesDownOnlyForASmallerRealResolution) {
    struct Case {
        ResolutionType design, real;
        float ratio;
        float after;
    };
    // The ratio is the smaller of width and height ratios, to two decimals. For the first case
    // 1600 / 1920 = 0.83 and 720 / 1080 = 0.67, so 0.67 is taken. In the second 1.6 beats 2, but
    // being above 1 it leaves the canvas at 1.5. A ratio of exactly 1 is applied.
    const Case cases[] = {
        {ResolutionType::Size_1920x1080, ResolutionType::Size_1600x720, 0.67f, 0.67f},  // the height ratio
        {ResolutionType::Size_1600x720, ResolutionType::Size_2560x1440, 1.6f, 1.5f},    // above 1: kept
        {ResolutionType::Size_1920x1080, ResolutionType::Size_1920x1080, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ResolutionTypeName(c.real));
        // The log is emptied for each case, since the counts below expect every message once.
        log->entries.clear();
        // The builder fills in both resolutions before Config acts. Its result is checked straight
        // after Spawn, with no step in between.
        Template t{"Canvas", [&](Transform* parent) {
                       SceneObject* go = SceneObject::Create("Canvas", parent);
                       go->Add<UiRect>();
                       go->Add<Canvas>();
                       go->Add<CanvasScale>()->scaleFactor = 1.5f;
                       auto* config = go->Add<Config>();
                       config->DesignResolution = c.design;
                       config->RealResolution = c.real;
                       return go;
                   }};
        SceneObject* go = Spawn(t);
        EXPECT_FLOAT_EQ(go->Get<CanvasScale>()->scaleFactor, c.after);
        EXPECT_EQ(Config::Instance(), go->Get<Config>());
        const auto [dw, dh] = Config::ExtractResolution(c.design);
        const auto [rw, rh] = Config::ExtractResolution(c.real);
        EXPECT_EQ(InfoWith(ResolutionTypeName(c.design)), 1);
        EXPECT_EQ(InfoWith("设计分辨率" + std::to_string(dw) + "x" + std::to_string(dh) + ",当前分辨率" +
                           std::to_string(rw) + "x" + std::to_string(rh)),
                  1);
        char ratio[16];
        // %g drops trailing zeros, so the expected text is "1" and not "1.00" for equal
        // resolutions.
        std::snprintf(ratio, sizeof ratio, "%g", c.ratio);
        EXPECT_EQ(InfoWith(std::string("Canvas,当前的缩放比例:1.5,目标比例:") + ratio), 1);
        DestroyNow(go);
    }
    // A value outside the enumeration falls back to 1920 by 1080.
    EXPECT_EQ(Config::ExtractResolution(static_cast<ResolutionType>(7)), (std::pair<int, int>{1920, 1080}));
    EXPECT_EQ(Config::ExtractResolution(ResolutionType::Size_2560x1440), (std::pair<int, int>{2560, 1440}));
}

TEST_F(DisplayTest, TheSafeRectangleLeavesTheBandsAtEveryCanvasScale) {
    // At scale 2 a band of p pixels is p / 2 canvas units: a 100-pixel notch shrinks the
    // rectangle by 50 and moves it down by 25.
    struct Case {
        float scale;
        int top, bottom;
        float size, y;
    };
    // The size shrinks by both bands and the centre moves by half their difference, each divided
    // by the scale. For bands 88 and 34 at scale 2: -(88 + 34) / 2 = -61, and (34 - 88) / 2 / 2 =
    // -13.5. Below scale 1 the numbers grow: 40 pixels at 0.5 are 80 units.
    const Case cases[] = {
        {2, 0, 0, 0, 0},          {2, 100, 0, -50, -25},  {2, 0, 60, -30, 15},
        {2, 88, 34, -61, -13.5f}, {1, 88, 34, -122, -27}, {0.5f, 0, 40, -80, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " bands " << c.top << "," << c.bottom);
        SetScreenViewport(720, 1280, c.top, c.bottom);
        SafeArea* safe = SafeCanvas(c.scale);
        Step();
        auto* rt = safe->sceneObject()->Get<UiRect>();
        EXPECT_FLOAT_EQ(rt->extraSize().y, c.size);
        EXPECT_FLOAT_EQ(rt->extraSize().x, 0);
        EXPECT_FLOAT_EQ(rt->localPosition().y, c.y);
        EXPECT_FLOAT_EQ(rt->localPosition().x, 0);
        // On screen: from the bottom band's top to the top band's bottom.
        const Vector3 lo = rt->LocalToWorld({rt->rect().x, rt->rect().y, 0});
        // The corners are checked in screen pixels too, where the result must not depend on the
        // canvas scale.
        const Vector3 hi = rt->LocalToWorld({rt->rect().maxX(), rt->rect().maxY(), 0});
        EXPECT_NEAR(lo.y, c.bottom, 0.01);
        EXPECT_NEAR(hi.y, 1280 - c.top, 0.01);
        // The component sits on a child, so its parent is destroyed to take the whole canvas away
        // before the next case.
        DestroyNow(safe->sceneObject()->parent());
    }
    // Only one case has a top band of 100 and only one a bottom band of 40, so one message each
    // shows that the bands are logged in pixels, not canvas units.
    EXPECT_EQ(InfoWith("顶部非安全区域：100像素"), 1);
    EXPECT_EQ(InfoWith("底部非安全区域：40像素"), 1);
}

TEST_F(DisplayTest, TheSafeRectangleFollowsTheScreenAndKeepsAFullHeightLayoutWhole) {
    SafeArea* safe = SafeCanvas(1);
    auto* rt = safe->sceneObject()->Get<UiRect>();
    Step();
    EXPECT_FLOAT_EQ(rt->extraSize().y, 0);
    SetScreenViewport(720, 1280, 88, 34);  // bands appear after the start (a window turned)
    // The component has already started, so this passes only if it looks at the bands again in
    // later steps.
    Step();
    EXPECT_FLOAT_EQ(rt->extraSize().y, -122);
    EXPECT_EQ(safe->bands().top, 88);

    // A layout that needs all 1280 units is shown smaller rather than crowded.
    SafeArea* tall = SafeCanvas(1, 1280);
    auto* trt = tall->sceneObject()->Get<UiRect>();
    Step();
    // The bands leave 1280 - 122 = 1158 units. The layout keeps its 1280 units of height and is
    // scaled by 1158 / 1280, about 0.905. Its width grows to about 796 units so that it still
    // covers 720 after scaling.
    const float k = 1158.0f / 1280.0f;
    EXPECT_NEAR(trt->localScale().x, k, 1e-5);
    EXPECT_NEAR(trt->rect().height, 1280, 1e-3);
    EXPECT_NEAR(trt->rect().width * k, 720, 1e-3);
    const Vector3 hi = trt->LocalToWorld({0, trt->rect().maxY(), 0});
    const Vector3 lo = trt->LocalToWorld({0, trt->rect().y, 0});
    EXPECT_NEAR(hi.y, 1280 - 88, 0.01);
    EXPECT_NEAR(lo.y, 34, 0.01);
    SetScreenViewport(720, 1280);
    // With the bands gone, both the scale and the size must return to their full values, so the
    // shrinking may not build on the previous result.
    Step();
    EXPECT_FLOAT_EQ(trt->localScale().x, 1);
    EXPECT_FLOAT_EQ(trt->extraSize().y, 0);
}

TEST_F(DisplayTest, EveryInterfaceCanvasOfTheScenesKeepsClearOfTheBands) {
    SetScreenViewport(720, 1280, 88, 34);
    for (const char* name : {"StartScene", "MainScene", "GameScene"}) {
        SCOPED_TRACE(name);
        Scenes::Load(name);
        StepFrames(3);
        for (Canvas* canvas : FindAll<Canvas>()) {
            // Nested canvases lie inside a root canvas that is checked itself, and only overlay
            // canvases are laid directly on the screen.
            if (!canvas->isRoot() || canvas->mode() != CanvasMode::Overlay) continue;
            SCOPED_TRACE(canvas->sceneObject()->name());
            EXPECT_NE(canvas->sceneObject()->Get<Config>(), nullptr);
            // Whatever sits directly on the canvas is a SafeArea or a full-screen backdrop.
            for (int i = 0; i < canvas->transform()->childCount(); ++i) {
                SceneObject* child = canvas->transform()->child(i)->sceneObject();
                auto* rt = child->Get<UiRect>();
                ASSERT_NE(rt, nullptr);
                if (child->Get<SafeArea>()) {
                    // The scale is included because a layout with a minimum height avoids the
                    // bands by shrinking, while its own rectangle can stay as tall as the canvas.
                    EXPECT_LT(rt->rect().height * rt->localScale().y, canvas->uiRect()->rect().height) << child->name();
                    continue;
                }
                // A backdrop is anchored to the bottom edge of the canvas, so it runs on behind
                // the bands and leaves no bare strip there.
                EXPECT_EQ(rt->minAnchor().y, 0) << child->name();
            }
        }
    }
}

}  // namespace
}  // namespace shelltest
