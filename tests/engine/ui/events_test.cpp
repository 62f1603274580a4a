// Hit testing and pointer events: front-first hit tests across overlay and camera canvases,
// groups that let pointers through, and the enter/down/up/click/exit sequences that the mouse
// and touches produce when driven through Input frame by frame.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace hs;

namespace {

std::vector<std::string> g_log;

class Recorder : public Component,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler {
public:
    void OnPointerEnter(PointerEvent& e) override { Add("enter", e); }
    void OnPointerExit(PointerEvent& e) override { Add("exit", e); }
    void OnPointerDown(PointerEvent& e) override { Add("down", e); }
    void OnPointerUp(PointerEvent& e) override { Add("up", e); }
    void OnPointerClick(PointerEvent& e) override { Add("click", e); }

private:
    void Add(const char* what, const PointerEvent& e) {
        g_log.push_back(sceneObject()->name() + ":" + what +
                        (e.pointerId >= 0 ? "#" + std::to_string(e.pointerId) : ""));
    }
};

/// Only enter/exit: a parent that sees the pointer pass through its children.
class HoverOnly : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    void OnPointerEnter(PointerEvent&) override { g_log.push_back(sceneObject()->name() + ":enter"); }
    void OnPointerExit(PointerEvent&) override { g_log.push_back(sceneObject()->name() + ":exit"); }
};

std::vector<std::string> Names(const std::vector<PointerHit>& rs) {
    std::vector<std::string> out;
    for (auto& r : rs) out.push_back(r.sceneObject->name());
    return out;
}

class Events : public hs::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_log.clear();
        es = SceneObject::Create("PointerRouter")->Add<PointerRouter>();
    }
    SceneObject* Box(Transform* parent, const std::string& name, Vector2 pos, Vector2 size) {
        auto* g = Element(parent, name, pos, size);
        g->Add<Image>();
        return g;
    }
    PointerRouter* es = nullptr;
};

TEST_F(Events, HitTestListsHitsFrontFirstAndHonoursTargetsAndGroups) {
    auto* canvas = MakeCanvas();
    Box(canvas->transform(), "back", {0, 0}, {400, 400});
    auto* front = Box(canvas->transform(), "front", {0, 0}, {100, 100});
    auto* child = Box(front->transform(), "child", {0, 0}, {20, 20});
    EXPECT_EQ(Names(es->HitTest({400, 300})), (std::vector<std::string>{"child", "front", "back"}));
    EXPECT_EQ(Names(es->HitTest({400, 360})), (std::vector<std::string>{"back"}));
    EXPECT_TRUE(es->HitTest({10, 10}).empty());

    child->Get<Image>()->hitTarget = false;
    EXPECT_EQ(Names(es->HitTest({400, 300})), (std::vector<std::string>{"front", "back"}));

    // A group that does not block lets the pointer reach what lies behind the whole subtree.
    child->Get<Image>()->hitTarget = true;
    auto* group = front->Add<UiGroup>();
    group->blocksPointer = false;
    EXPECT_EQ(Names(es->HitTest({400, 300})), (std::vector<std::string>{"back"}));
    // ... unless a group below ignores its parents.
    auto* inner = child->Add<UiGroup>();
    inner->ignoreParents = true;
    EXPECT_EQ(Names(es->HitTest({400, 300})), (std::vector<std::string>{"child", "back"}));

    // Invisible but blocking (alpha 0) still catches; an inactive object does not.
    group->blocksPointer = true;
    group->alpha = 0;
    front->SetActive(false);
    EXPECT_EQ(Names(es->HitTest({400, 300})), (std::vector<std::string>{"back"}));
}

TEST_F(Events, OverlayCanvasesAreInFrontOfCameraCanvases) {
    auto* camGo = SceneObject::Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->transform()->set_position({0, 0, -10});
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->orthoSize = 3;

    auto* field = MakeCanvas(CanvasMode::Camera, "field");
    field->camera = hs::Ref(cam);
    field->planeDistance = 5;
    field->order = 100;  // high, but a camera canvas still sorts behind every overlay
    field->FitRootRect();
    Box(field->transform(), "ground", {0, 0}, {800, 600});
    auto* house = Box(field->transform(), "house", {-300, -200}, {100, 100});

    auto* hud = MakeCanvas(CanvasMode::Overlay, "hud");
    hud->order = -5;
    Box(hud->transform(), "button", {0, 0}, {100, 100});

    EXPECT_EQ(Names(es->HitTest({400, 300})), (std::vector<std::string>{"button", "ground"}));
    EXPECT_EQ(Names(es->HitTest({100, 100})), (std::vector<std::string>{"house", "ground"}));
    // The camera canvas fills the view: its rectangle spans 6 world units of height.
    Vector3 c[4];
    house->Get<UiRect>()->WorldCorners(c);
    EXPECT_NEAR(c[0].y, -2.5f, 1e-4);
    EXPECT_NEAR(c[0].z, -5.f, 1e-4);
    // The nearest canvas of a hit tells what kind of interface was hit (the tap filter's test).
    auto hits = es->HitTest({400, 300});
    EXPECT_EQ(hits[0].graphic->canvas()->mode(), CanvasMode::Overlay);
    EXPECT_EQ(hits[1].graphic->canvas()->mode(), CanvasMode::Camera);
    // Moving the camera moves the canvas with it.
    camGo->transform()->set_position({100, 0, -10});
    EXPECT_EQ(Names(es->HitTest({100, 100})), (std::vector<std::string>{"house", "ground"}));
}

TEST_F(Events, MouseProducesEnterDownUpClickExit) {
    auto* canvas = MakeCanvas();
    auto* panel = Box(canvas->transform(), "panel", {0, 0}, {300, 300});
    panel->Add<HoverOnly>();
    auto* btn = Box(panel->transform(), "btn", {0, 0}, {100, 100});
    btn->Add<Recorder>();
    Frames(1);  // OnStart

    struct Step {
        Vector2 pos;
        int button;
        bool down;
        std::vector<std::string> expected;
    };
    const Step steps[] = {
        {{10, 10}, -1, false, {}},
        {{400, 300}, -1, false, {"btn:enter", "panel:enter"}},
        {{410, 300}, -1, false, {}},
        {{410, 300}, 0, true, {"btn:down"}},
        {{410, 300}, 0, false, {"btn:up", "btn:click"}},
        // Press, slide off the button but stay on the panel, release: no click.
        {{410, 300}, 0, true, {"btn:down"}},
        {{300, 300}, -1, false, {"btn:exit"}},
        {{300, 300}, 0, false, {"btn:up"}},
        {{10, 10}, -1, false, {"panel:exit"}},
    };
    int i = 0;
    for (const Step& s : steps) {
        g_log.clear();
        MouseFrame(s.pos, s.button, s.down);
        EXPECT_EQ(g_log, s.expected) << "step " << i;
        ++i;
    }
}

TEST_F(Events, EachFingerIsItsOwnPointer) {
    auto* canvas = MakeCanvas();
    Box(canvas->transform(), "a", {-200, 0}, {100, 100})->Add<Recorder>();
    Box(canvas->transform(), "b", {200, 0}, {100, 100})->Add<Recorder>();
    Frames(1);

    Input::BeginFrame(1 / 60.f);
    Input::InjectTouchBegan(1, {200, 300});
    Input::InjectTouchBegan(2, {600, 300});
    Engine::Frame(1 / 60.f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:enter#1", "a:down#1", "b:enter#2", "b:down#2"}));
    EXPECT_TRUE(es->IsPointerOverUi(1));
    EXPECT_FALSE(es->IsPointerOverUi(7));

    g_log.clear();
    Input::BeginFrame(1 / 60.f);
    Input::InjectTouchEnded(1, {200, 300});
    Input::InjectTouchEnded(2, {400, 300}, /*canceled=*/true);  // lifted off the button
    Engine::Frame(1 / 60.f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a:up#1", "a:click#1", "a:exit#1", "b:up#2", "b:exit#2"}));

    // The mouse pointer is separate: nothing is hovered by it.
    Input::BeginFrame(1 / 60.f);
    Engine::Frame(1 / 60.f);
    Input::InjectMousePosition({10, 10});
    EXPECT_FALSE(es->IsPointerOverUi());
    Input::InjectMousePosition({600, 300});
    EXPECT_TRUE(es->IsPointerOverUi());
}

// The combined group state of an element follows every change above it, in the frame it is made,
// whatever the draw pass or an earlier question remembered.
TEST_F(Events, GroupStateFollowsEveryChangeAbove) {
    auto* canvas = MakeCanvas();
    SceneObject* outer = Element(canvas->transform(), "outer", {0, 0}, {100, 100});
    SceneObject* inner = Element(outer->transform(), "inner", {0, 0}, {50, 50});
    SceneObject* leaf = Element(inner->transform(), "leaf", {0, 0}, {10, 10});
    SceneObject* elsewhere = Element(canvas->transform(), "elsewhere", {0, 0}, {10, 10});
    auto* og = outer->Add<UiGroup>();
    og->alpha = 0.5f;
    auto alpha = [&] { return UiGroup::Effective(leaf).alpha; };
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    og->alpha = 0.25f;  // a field, with no structural change
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    auto* ig = inner->Add<UiGroup>();
    ig->alpha = 0.5f;
    EXPECT_FLOAT_EQ(alpha(), 0.125f);
    ig->ignoreParents = true;
    EXPECT_FLOAT_EQ(alpha(), 0.5f);
    ig->set_enabled(false);
    EXPECT_FLOAT_EQ(alpha(), 0.25f);
    og->interactable = false;
    EXPECT_FALSE(UiGroup::Effective(leaf).interactable);
    leaf->transform()->SetParent(elsewhere->transform());
    EXPECT_FLOAT_EQ(alpha(), 1);
    EXPECT_TRUE(UiGroup::Effective(leaf).interactable);
    leaf->transform()->SetParent(inner->transform());
    Destroy(og);
    EXPECT_FLOAT_EQ(alpha(), 1) << "a group whose destruction is asked for no longer counts";
    Frames(1);
    EXPECT_FLOAT_EQ(alpha(), 1);
}

TEST_F(Events, ButtonClicksOnlyWhileInteractable) {
    auto* canvas = MakeCanvas();
    auto* go = Box(canvas->transform(), "btn", {0, 0}, {100, 100});
    auto* button = go->Add<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Frames(1);
    auto click = [&] {
        MouseFrame({400, 300}, 0, true);
        MouseFrame({400, 300}, 0, false);
    };
    click();
    EXPECT_EQ(clicks, 1);
    // The pressed tint shows while held.
    MouseFrame({400, 300}, 0, true);
    Seconds(0.2f);
    EXPECT_EQ(go->Get<Image>()->tintColor(), button->colors.pressedColor);
    MouseFrame({400, 300}, 0, false);
    EXPECT_EQ(clicks, 2);

    button->set_interactable(false);
    click();
    auto* group = canvas->sceneObject()->Add<UiGroup>();
    button->set_interactable(true);
    group->interactable = false;
    click();
    EXPECT_EQ(clicks, 2);
    Seconds(0.2f);
    EXPECT_EQ(go->Get<Image>()->tintColor(), button->colors.disabledColor);
    group->interactable = true;
    click();
    EXPECT_EQ(clicks, 3);
}

}  // namespace
