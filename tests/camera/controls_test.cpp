// Direction buttons and interval-limited mouse clicks, and the map scene's picture with the
// debug outlines on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "camera/MoveController.h"
#include "engine/core/screen.h"
#include "engine/render/software_frame.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "tests/camera/map_fixture.h"

using namespace hs;
using namespace hs::toolkit;
using namespace hs::camera;
using maptest::MapSceneTest;

namespace {

TEST_F(MapSceneTest, DirectionButtonsMoveTheCameraAndHandItBackLater) {
    Load(/*phone=*/true);
    auto* moves = SceneObject::Find("MapUi")->Get<MoveController>();
    ASSERT_NE(moves, nullptr);
    const Vector3 home = CamPos();
    struct Case {
        移动方向 dir;
        Vector2 sign;
    };
    for (const Case& c : {Case{移动方向::左, {-1, 0}}, Case{移动方向::右, {1, 0}}, Case{移动方向::上, {0, 1}},
                          Case{移动方向::下, {0, -1}}}) {
        移动按键* key = moves->Find(c.dir);
        ASSERT_NE(key, nullptr);
        const Vector3 before = CamPos();
        key->Button->onClick.Invoke();
        Step();
        const Vector3 d = CamPos() - before;
        EXPECT_NEAR(d.x, c.sign.x * 1.5f, 1e-3f);
        EXPECT_NEAR(d.y, c.sign.y * 1.5f, 1e-3f);
    }
    EXPECT_FALSE(follow->IsBind);
    StepSeconds(2.2f);
    EXPECT_NEAR(Vector3::Distance(CamPos(), home), 0, 1e-3f);

    // A button whose action is empty does nothing; the action is read when clicked.
    moves->右()->ClickFun = {};
    const Vector3 before = CamPos();
    moves->右()->Button->onClick.Invoke();
    Step();
    EXPECT_NEAR(Vector3::Distance(CamPos(), before), 0, 1e-4f);
    int later = 0;
    moves->右()->ClickFun = [&] { ++later; };
    moves->右()->Button->onClick.Invoke();
    EXPECT_EQ(later, 1);
}

TEST(MoveControllerLookup, FirstEntryOfADirectionOrNone) {
    MoveController m;
    m.移动按键组 = {{移动方向::上, {}, {}}, {移动方向::左, {}, {}}, {移动方向::上, {}, {}}};
    EXPECT_EQ(m.上(), &m.移动按键组[0]);
    EXPECT_EQ(m.左(), &m.移动按键组[1]);
    EXPECT_EQ(m.右(), nullptr);
    EXPECT_EQ(m.下(), nullptr);
}

TEST_F(MapSceneTest, HeldMouseButtonClicksOncePerInterval) {
    Load(/*phone=*/false);
    MouseButton mouse;
    int calls = 0;
    std::vector<double> accepted;
    Time::now = 0;
    // The pointer away from the buttons; the left button held from 0.1 s to 1.8 s.
    for (int f = 0; f < 150; ++f) {
        const double t = f / 60.0;
        Step([&] {
            Input::InjectMousePosition({300, 400});
            if (f == 6) Input::InjectMouseButton(0, true);
            if (f == 108) Input::InjectMouseButton(0, false);
        });
        if (mouse.左键单击([&] { ++calls; })) accepted.push_back(Time::now);
        (void)t;
    }
    ASSERT_GE(accepted.size(), 2u);
    EXPECT_GE(accepted[0], 0.5 - 1e-6) << "the last click time starts at 0";
    EXPECT_LT(accepted[0], 0.5 + 1.0 / 60 + 1e-6);
    for (size_t i = 1; i < accepted.size(); ++i) EXPECT_GE(accepted[i] - accepted[i - 1], 0.5 - 1e-4);
    EXPECT_EQ(calls, int(accepted.size()));
    EXPECT_LE(accepted.back(), 1.8 + 1e-6);
    EXPECT_TRUE(log->Contains("鼠标左键按下（间隔控制）"));
    EXPECT_FALSE(mouse.右键单击());
}

// The map's labels, in portrait and landscape: a village bubble goes where its village goes,
// off the screen too (not pinned to the edge); the bubbles are drawn under the readouts, the
// help and the buttons, and one over the → button leaves the press to the button; the route's
// number boxes stand smaller than the flag.
TEST_F(MapSceneTest, LabelsMoveWithTheMapUnderTheInterface) {
    for (Vector2 size : {Vector2{720, 1280}, Vector2{1280, 720}}) {
        SCOPED_TRACE(size.x < size.y ? "portrait" : "landscape");
        Load(/*phone=*/false, static_cast<int>(size.x), static_cast<int>(size.y));
        StepFrames(10);
        auto rectOf = [](SceneObject* go) {
            Vector3 k[4];
            go->Get<UiRect>()->WorldCorners(k);
            return Rect(k[0].x, k[0].y, k[2].x - k[0].x, k[2].y - k[0].y);
        };
        SceneObject* labels = SceneObject::Find("MapLabels");
        ASSERT_NE(labels, nullptr);
        const auto bubbles = labels->FindAllInChildren<ChatBubble>();
        ASSERT_EQ(bubbles.size(), 5u);
        ChatBubble* west = nullptr;
        for (ChatBubble* b : bubbles)
            if (b->text()->text().rfind("西村", 0) == 0) west = b;
        ASSERT_NE(west, nullptr);
        // The west village lies left of the view: its bubble stands at its pixel, off the screen.
        const Vector3 pixel = cam->WorldToScreen(west->pos());
        const Rect w = rectOf(west->sceneObject());
        EXPECT_NEAR(w.x + w.width / 2, pixel.x, 1);
        EXPECT_LT(w.x + w.width, 0) << "out of the window with its village";

        int highestLabel = -1, lowestInterface = 1 << 30;
        for (ChatBubble* b : bubbles)
            for (Graphic* g : b->sceneObject()->FindAllInChildren<Graphic>())
                highestLabel = std::max(highestLabel, g->depth());
        for (const char* name : {"DragInfo", "ClickInfo", "Help", "Up", "Down", "Left", "Right"}) {
            SceneObject* go = SceneObject::Find(name);
            ASSERT_NE(go, nullptr) << name;
            for (Graphic* g : go->FindAllInChildren<Graphic>()) lowestInterface = std::min(lowestInterface, g->depth());
        }
        EXPECT_LT(highestLabel, lowestInterface) << "the labels are drawn first";

        SceneObject* right = SceneObject::Find("Right");
        const Rect r = rectOf(right);
        const Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        west->Bind(drag->获取对应的世界坐标({centre.x, centre.y - 20, 0}));  // its foot just below
        StepFrames(2);
        ASSERT_TRUE(rectOf(west->sceneObject()).Contains(centre)) << "the bubble stands over the button";
        const auto hits = PointerRouter::Active()->HitTest(centre);
        ASSERT_FALSE(hits.empty());
        bool onButton = false;
        for (SceneObject* o = hits.front().sceneObject.get(); o; o = o->parent()) onButton = onButton || o == right;
        EXPECT_TRUE(onButton) << "the press goes to the button, not to " << hits.front().sceneObject->name();

        const Rect flag = rectOf(SceneObject::Find("Flag"));
        for (RouteArrow* a : SceneObject::Find("Map")->FindAllInChildren<RouteArrow>()) {
            const Rect box = rectOf(a->编号->sceneObject());
            EXPECT_LT(box.height, flag.height / 2) << "number box " << a->编号->text();
        }
        Scenes::UnloadAll();
    }
}

TEST_F(MapSceneTest, ScreenshotWithTheDebugOverlayShowsTheOutlines) {
    Load(/*phone=*/true);
    // A drag first, so the path has something to outline.
    Step([] { Input::InjectTouchBegan(0, {700, 400}); });
    for (int i = 1; i <= 12; ++i) Step([i] { Input::InjectTouchMoved(0, {700 - i * 15.f, 400 + i * 6.f}); });
    Step([] { Input::InjectTouchEnded(0, {520, 472}); });
    auto frame = [&] {
        StepFrames(2);
        BeginDrawFrame();  // what a backend does before each frame it draws
        Engine::Redraw();
        std::string error;
        auto px = RenderDrawListToPixels(DrawList::Current(), Screen::width, Screen::height, cam->clearColor, &error);
        EXPECT_FALSE(px.empty()) << error;
        return px;
    };
    const auto plain = frame();
    DebugOverlay::enabled = true;
    const auto lined = frame();
    ASSERT_EQ(plain.size(), lined.size());
    size_t changed = 0;
    std::set<uint32_t> colours;
    for (size_t i = 0; i < lined.size(); ++i) {
        changed += plain[i] != lined[i];
        if (i % 7 == 0) colours.insert(lined[i]);
    }
    EXPECT_GT(changed, 2000u) << "the outlines add lines over the map";
    EXPECT_GT(colours.size(), 50u) << "not blank or one colour";

    const char* env = std::getenv("HS_MAP_SHOTS");
    const auto dir = env && *env ? std::filesystem::path(env) : data->path();
    std::filesystem::create_directories(dir);
    const auto path = dir / "map_scene_f3.png";
    std::string error;
    ASSERT_TRUE(backend->SaveFrame(path.string(), &error)) << error;
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
}

}  // namespace
