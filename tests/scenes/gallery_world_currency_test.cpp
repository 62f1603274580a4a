// The gallery's world and currency pages, built on their own on a headless portrait screen the
// way the gallery hosts them (a full-size element of an overlay canvas laid out for 720 × 1280),
// run for a while with clicks on the currency buttons, and drawn off-screen. Each picture must
// hold a real drawing (many colours, no single one covering nearly everything). The pictures go
// to $HS_UI_SHOTS when set, else to a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/game_assets.h"
#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/backend.h"
#include "engine/platform/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/software_frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "persistence/PlayersDataController.h"
#include "persistence/WatchController.h"
#include "scenes/gallery/GalleryPages.h"
#include "shell/Global.h"
#include "tests/scenes/picture_fixture.h"
#include "toolkit/Currency.h"
#include "toolkit/EffectButton.h"
#include "toolkit/UiBuild.h"
#include "toolkit/WorldUi.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::toolkit;

namespace {

class GalleryPageShots : public uitest::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        Global::手机模式 = false;
        ASSERT_TRUE(OpenScreen(720, 1280));
    }
    void Step(int n, Vector2 mouse = {2, 2}, bool down = false, bool press = false) {
        for (int i = 0; i < n; ++i) {
            BeginDrawFrame();  // as a backend does: each frame draws afresh
            Input::BeginFrame(1 / 60.f);
            Input::InjectMousePosition(mouse);
            if (press) Input::InjectMouseButton(0, down);
            Engine::Frame(1 / 60.f);
        }
    }
    void ClickAt(Vector2 p) {
        Step(1, p, true, true);
        Step(1, p, false, true);
    }
    /// Builds `page` as the gallery does and returns the page element.
    UiRect* Host(const hs::scenes::gallery::GalleryPage& page) {
        Scenes::Register("ShotPage", [](Scene&) {});
        Scenes::Load("ShotPage");
        Scene* scene = &Scenes::Active();
        SceneObject* root = SceneObject::CreateIn(*scene, "GalleryCanvas");
        root->Add<UiRect>();
        auto* canvas = root->Add<Canvas>();
        canvas->set_mode(CanvasMode::Overlay);
        auto* scale = root->Add<CanvasScale>();
        scale->scaleMode = CanvasScale::ScaleMode::FitScreen;
        scale->designSize = {720, 1280};
        scale->widthHeightBlend = 0.5f;
        root->Add<PointerRouter>();
        UiRect* rt = UiBuild::Stretch(page.title, root->Get<UiRect>());
        page.build(*scene, rt);
        return rt;
    }
    /// Draws the frame, saves it and checks that it is a real picture.
    void Shoot(const std::string& name) {
        BeginDrawFrame();
        Engine::Redraw();
        std::string error;
        const auto path = dir / (name + ".png");
        ASSERT_TRUE(backend->SaveFrame(path.string(), &error)) << error;
        Color clear(0, 0, 0, 1);
        if (Camera* cam = Camera::Primary()) clear = cam->clearColor;
        const auto px = RenderDrawListToPixels(DrawList::Current(), Screen::width, Screen::height, clear, &error);
        ASSERT_FALSE(px.empty()) << error;
        std::map<uint32_t, size_t> counts;
        for (uint32_t p : px) ++counts[p];
        size_t top = 0;
        for (auto& [c, n] : counts) top = std::max(top, n);
        EXPECT_GT(counts.size(), 50u) << name << ": too few colours";
        EXPECT_LT(static_cast<double>(top) / static_cast<double>(px.size()), 0.97) << name << ": nearly one colour";
    }
    static Vector2 CentreOf(Component* c) {
        Vector3 k[4];
        dynamic_cast<UiRect*>(c->transform())->WorldCorners(k);
        return {(k[0].x + k[2].x) * 0.5f, (k[0].y + k[2].y) * 0.5f};
    }
};

// Over a while of walking, the two bubbles never cover each other, a walker's marker, or the
// route between the markers.
TEST_F(GalleryPageShots, WorldPageBubblesKeepClearOfEachOtherAndOfTheRoute) {
    UiRect* page = Host(hs::scenes::gallery::WorldPage());
    auto rectOf = [](Component* c) {
        Vector3 k[4];
        dynamic_cast<UiRect*>(c->transform())->WorldCorners(k);
        return Rect(k[0].x, k[0].y, k[2].x - k[0].x, k[2].y - k[0].y);
    };
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    Step(30);
    for (int sample = 0; sample < 80; ++sample) {
        Step(15);
        const auto bubbles = page->sceneObject()->FindAllInChildren<ChatBubble>();
        ASSERT_EQ(bubbles.size(), 2u);
        std::vector<Vector2> markers;
        std::vector<SceneObject*> walkers;
        for (int i = 1; i <= 3; ++i)
            for (auto& c : page->sceneObject()->children())
                if (c->name() == "Marker" + std::to_string(i)) {
                    markers.push_back(CentreOf(c->Get<BindObj>()));
                    walkers.push_back(c->Get<BindObj>()->绑定对象.get());
                }
        ASSERT_EQ(markers.size(), 3u);
        SCOPED_TRACE("at " + std::to_string(0.75 + 0.25 * sample) + " s");
        EXPECT_FALSE(overlap(rectOf(bubbles[0]), rectOf(bubbles[1]))) << "the bubbles overlap";
        for (ChatBubble* bubble : bubbles) {
            const Rect r = rectOf(bubble);
            for (size_t m = 0; m < markers.size(); ++m) {
                // A bubble standing at the edge for its walker beyond it may meet that walker's
                // marker as it leaves: it takes the walker's place there.
                if (walkers[m] == bubble->绑定对象.get() && bubble->atViewEdge()) continue;
                EXPECT_FALSE(overlap(r, Rect(markers[m].x - 24, markers[m].y - 24, 48, 48))) << "over marker " << m + 1;
            }
            for (int leg = 0; leg < 2; ++leg)
                for (int k = 0; k <= 20; ++k) {
                    const Vector2 p = markers[leg] + (markers[leg + 1] - markers[leg]) * (static_cast<float>(k) / 20);
                    EXPECT_FALSE(r.Contains(p)) << "over the route's leg " << leg + 1;
                }
        }
    }
}

TEST_F(GalleryPageShots, WorldPage) {
    UiRect* page = Host(hs::scenes::gallery::WorldPage());
    Step(60 * 6);  // long enough for the first walker to leave the view
    // The bubbles stay inside the window (the plain markers may leave with their objects).
    for (ChatBubble* b : page->sceneObject()->FindAllInChildren<ChatBubble>()) {
        const Vector2 c = CentreOf(b);
        EXPECT_GE(c.x, 0);
        EXPECT_LE(c.x, 720);
        EXPECT_GE(c.y, 0);
        EXPECT_LE(c.y, 1280);
    }
    EXPECT_EQ(page->sceneObject()->FindAllInChildren<ChatBubble>().size(), 2u);
    EXPECT_EQ(page->sceneObject()->FindAllInChildren<RouteArrow>().size(), 2u);
    Shoot("gallery_world");
}

TEST_F(GalleryPageShots, CurrencyPage) {
    UiRect* page = Host(hs::scenes::gallery::CurrencyPage());
    Step(40);
    Currency* bar = page->sceneObject()->FindInChildren<Currency>();
    ASSERT_NE(bar, nullptr);
    const int32_t gold = PlayersDataController::Instance->PlayersSaveData.金币;
    UI_Button* add = nullptr;
    for (UI_Button* b : page->sceneObject()->FindAllInChildren<UI_Button>())
        if (b->sceneObject()->name() == "金币 +1000") add = b;
    ASSERT_NE(add, nullptr);
    ClickAt(CentreOf(add));
    Step(6);  // mid-count
    EXPECT_EQ(PlayersDataController::Instance->PlayersSaveData.金币, gold + 1000);
    EXPECT_GT(bar->Gold->Value, gold);
    EXPECT_LT(bar->Gold->Value, gold + 1000);
    Step(30);
    EXPECT_EQ(bar->Gold->Value, gold + 1000);
    Shoot("gallery_currency");
}

}  // namespace
