// The gallery scene drawn off-screen the way a headless run saves its screenshot: every page of
// this toolkit opened by its number key, in a portrait and a landscape screen. Each picture must
// show a page (many colours, most of it not the background); they go to $HS_UI_SHOTS when set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "assets/game_assets.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/backend.h"
#include "engine/platform/headless_backend.h"
#include "engine/render/draw_list.h"
#include "engine/render/software_frame.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/gallery/Gallery.h"
#include "shell/Global.h"
#include "tests/scenes/picture_fixture.h"
#include "toolkit/ID_Tab.h"

using namespace hs;
using namespace hs::toolkit;

namespace {

class GalleryShots : public uitest::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        Scenes::Register(hs::scenes::gallery::kGallerySceneName,
                         [](Scene& s) { hs::scenes::gallery::BuildGallery(s); });
    }
    void TearDown() override {
        Scenes::UnloadAll();
        if (SceneObject* g = SceneObject::Find("Global")) DestroyNow(g);
        PictureTest::TearDown();
    }
    void Step(int n, Key key = Key::None) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame(1 / 60.f);
            if (key != Key::None) Input::InjectKey(key, i == 0);
            Engine::Frame(1 / 60.f);
        }
    }
    static PointerRouter* router() { return PointerRouter::Active(); }
    void Load(int w, int h) {
        ASSERT_TRUE(OpenScreen(w, h));
        Scenes::Load(hs::scenes::gallery::kGallerySceneName);
        Step(10);
    }
};

using uitest::kShapes;
using uitest::Shape;

struct Page {
    int number;
    const char* name;
};
constexpr Page kOwnPages[] = {{1, "buttons"}, {2, "views"}, {4, "widgets"}, {6, "hittest"}};

TEST_F(GalleryShots, EveryPageDraws) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape.w, shape.h);
        auto tabs = FindAll<ID_TabToggle>(true);
        ASSERT_EQ(tabs.size(), 7u) << "one tab per page";
        for (const Page& page : kOwnPages) {
            SCOPED_TRACE(page.name);
            Step(90, static_cast<Key>(static_cast<int>(Key::Digit1) + page.number - 1));
            auto* shown = FindAll<ID_Tab>(true).front();
            int lit = 0;
            for (auto& [tab, area] : shown->Dic) lit += area->sceneObject()->activeInTree();
            EXPECT_EQ(lit, 1) << "exactly one page shows";

            DrawList::Current().Clear();
            Engine::Redraw();
            std::string error;
            auto px = RenderDrawListToPixels(DrawList::Current(), shape.w, shape.h, Color::black(), &error);
            ASSERT_EQ(px.size(), static_cast<size_t>(shape.w) * static_cast<size_t>(shape.h)) << error;
            std::set<uint32_t> colours;
            size_t notBackground = 0;
            const uint32_t background = px[static_cast<size_t>(shape.w) * static_cast<size_t>(shape.h - 2) + 1];
            for (size_t i = 0; i < px.size(); i += 7) {
                colours.insert(px[i]);
                notBackground += px[i] != background;
            }
            EXPECT_GT(colours.size(), 200u) << "a page, not a blank or single-colour frame";
            EXPECT_GT(notBackground, px.size() / 7 / 5) << "the page covers a good part of the screen";
            const auto path = dir / (std::string("gallery_") + page.name + "_" + shape.name + ".png");
            ASSERT_TRUE(backend->SaveFrame(path.string(), &error)) << error;
        }
        Scenes::UnloadAll();
        if (SceneObject* g = SceneObject::Find("Global")) DestroyNow(g);
    }
}

// Pages taller than the room below the tabs scroll: the wheel over a page brings its last
// element onto the screen, the page passes under the title and the tabs (which still take the
// pointer), and a drag moves it too.
TEST_F(GalleryShots, TallPagesScrollToTheirEndUnderTheTabs) {
    struct TallPage {
        int number;
        const char* name;
    };
    const TallPage tall[] = {{4, "widgets"}, {5, "currency"}, {7, "display"}};
    auto frame = [](Vector2 at, float wheel = 0, int button = -1, bool down = false) {
        Input::BeginFrame(1 / 60.f);
        Input::InjectMousePosition(at);
        if (wheel != 0) Input::InjectScroll({0, wheel});
        if (button >= 0) Input::InjectMouseButton(button, down);
        Engine::Frame(1 / 60.f);
    };
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Load(shape.w, shape.h);
        for (const TallPage& page : tall) {
            SCOPED_TRACE(page.name);
            Step(5, static_cast<Key>(static_cast<int>(Key::Digit1) + page.number - 1));
            UiRect* shown = nullptr;
            for (auto& [tab, area] : FindAll<ID_Tab>(true).front()->Dic)
                if (area->sceneObject()->activeInTree()) shown = area;
            ASSERT_NE(shown, nullptr);
            // The lowest point of the cards and labels stacked from the page's top, in screen
            // pixels (a page that scrolls holds them in its "Content").
            SceneObject* holder = shown->sceneObject();
            for (auto& c : holder->children())
                if (c->name() == "Content") holder = c.get();
            auto lowest = [&] {
                float y = 1e9f;
                for (auto& c : holder->children()) {
                    auto* rt = c->Get<UiRect>();
                    if (!rt || !c->activeInTree() || rt->minAnchor().y != 1 || rt->maxAnchor().y != 1) continue;
                    Vector3 k[4];
                    rt->WorldCorners(k);
                    for (const Vector3& w : k) y = std::min(y, w.y);
                }
                return y;
            };
            Vector3 pk[4];
            shown->WorldCorners(pk);
            const Vector2 middle{(pk[0].x + pk[2].x) / 2, (pk[0].y + pk[2].y) / 2};
            const float before = lowest();
            EXPECT_LT(before, -1) << "the page reaches below the screen";
            for (int i = 0; i < 60; ++i) frame(middle, -1);
            // Scrolled to its end, the page's last element is on the screen, near its bottom.
            EXPECT_GE(lowest(), -0.5f);
            EXPECT_LE(lowest(), 60);

            SceneObject* firstTab = FindAll<ID_TabToggle>(true).front()->sceneObject();
            Vector3 tk[4];
            firstTab->Get<UiRect>()->WorldCorners(tk);
            const auto hits = router()->HitTest(Vector2{(tk[0].x + tk[2].x) / 2, (tk[0].y + tk[2].y) / 2});
            ASSERT_FALSE(hits.empty());
            bool onTab = false;
            for (SceneObject* o = hits.front().sceneObject.get(); o; o = o->parent()) onTab = onTab || o == firstTab;
            EXPECT_TRUE(onTab) << "the tabs stay over the scrolled page: " << hits.front().sceneObject->name();
            const auto path = dir / (std::string("gallery_") + page.name + "_" + shape.name + "_scrolled.png");
            std::string error;
            DrawList::Current().Clear();
            Engine::Redraw();
            ASSERT_TRUE(backend->SaveFrame(path.string(), &error)) << error;

            const float end = lowest();
            for (int i = 0; i < 60; ++i) frame(middle, 1);
            EXPECT_NEAR(lowest(), before, 0.5f) << "back at the top";
            // Dragged up by 30 pixels from the top: the page follows the pointer, as far as it goes.
            frame(middle, 0, 0, true);
            for (int i = 1; i <= 3; ++i) frame({middle.x, middle.y + 10.f * static_cast<float>(i)});
            frame({middle.x, middle.y + 30}, 0, 0, false);
            EXPECT_NEAR(lowest(), before + std::min(30.f, end - before), 1) << "dragged";
        }
        Scenes::UnloadAll();
        if (SceneObject* g = SceneObject::Find("Global")) DestroyNow(g);
    }
}

// The pointer-button page tells how long after its press each button's action ran: at once for
// the press-start mode (not the time since the press before), half the shrink for the middle
// mode, the whole animation for the end mode.
TEST_F(GalleryShots, ButtonsPageShowsHowLongAfterThePressEachModeFired) {
    Load(720, 1280);
    Step(5, Key::Digit1);
    struct Case {
        const char* mode;
        double seconds;
    };
    const Case cases[] = {{"动画开始", 0}, {"动画中间", 0.05}, {"动画结束", 0.2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SceneObject* button = SceneObject::Find(c.mode);
        ASSERT_NE(button, nullptr);
        Vector3 k[4];
        button->Get<UiRect>()->WorldCorners(k);
        const Vector2 at{(k[0].x + k[2].x) / 2, (k[0].y + k[2].y) / 2};
        for (int press = 1; press <= 2; ++press) {
            Step(60);  // a second between presses
            for (bool down : {true, false}) {
                Input::BeginFrame(1 / 60.f);
                Input::InjectMousePosition(at);
                Input::InjectMouseButton(0, down);
                Engine::Frame(1 / 60.f);
            }
            Step(20);
            // The button's readout: the second element after it in its card (after the hint).
            Transform* card = button->transform()->parent();
            Text* readout = card->child(button->transform()->siblingIndex() + 2)->sceneObject()->FindInChildren<Text>();
            ASSERT_NE(readout, nullptr);
            const std::string line = readout->text();
            ASSERT_EQ(line.rfind("已触发 " + std::to_string(press) + " 次", 0), 0u) << line;
            const auto after = line.find("按下后 ");
            ASSERT_NE(after, std::string::npos) << line;
            EXPECT_NEAR(std::stod(line.substr(after + std::string("按下后 ").size())), c.seconds, 0.035) << line;
        }
    }
}

TEST_F(GalleryShots, HitTestPageLightsTheStarOnlyOverItsOpaquePixels) {
    Load(720, 1280);
    Step(5, Key::Digit6);
    SceneObject* star = SceneObject::Find("星星");
    ASSERT_NE(star, nullptr);
    Vector3 c[4];
    star->Get<UiRect>()->WorldCorners(c);
    auto pointAt = [&](Vector2 p) {
        for (int i = 0; i < 3; ++i) {
            Input::BeginFrame(1 / 60.f);
            Input::InjectMousePosition(p);
            Engine::Frame(1 / 60.f);
        }
    };
    const Color idle = star->Get<Image>()->color;
    pointAt({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    EXPECT_NE(star->Get<Image>()->color, idle) << "lit over the star's middle";
    pointAt({c[0].x + 3, c[0].y + 3});  // the transparent corner of its rectangle
    EXPECT_EQ(star->Get<Image>()->color, idle);
}

}  // namespace
