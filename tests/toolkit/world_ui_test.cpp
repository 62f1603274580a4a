// World-anchored interface on the headless clock: where the edge clamp puts a target (a table),
// elements at the edge kept whole inside the window while in-view targets and points are left
// where they are, a target behind the camera hidden rather than mirrored,
// the forced update, the bubble's width rule, fade and lifetime, moods and route arrows.
#include <gtest/gtest.h>

#include "engine/fx/animation_states.h"

#include <cmath>
#include <functional>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "tests/toolkit/ui_test_fixture.h"
#include "toolkit/UiBuild.h"
#include "toolkit/WorldUi.h"

using namespace hs;
using namespace hs::toolkit;

namespace {

class WorldUiTest : public uitest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        SceneObject* go = SceneObject::Create("MainCamera");
        go->transform()->set_position({0, 0, -10});
        cam = go->Add<Camera>();
        cam->orthographic = true;
        cam->orthoSize = 3;  // 800 × 600: the view is 8 × 6 world units about the origin
    }
    /// An element on the overlay canvas of `size` pixels, limited to the window, not bound yet.
    BindObj* Anchored(Vector2 size) {
        UiRect* rt = UiBuild::Element("Anchored", canvas->transform(), {0.5f, 0.5f}, {0, 0}, size);
        UiBuild::AddImage(rt, "", Color::white());
        UiBuild::AddText(UiBuild::Stretch("Label", rt), "hi", 20);
        auto* b = rt->sceneObject()->Add<BindObj>();
        b->窗口限制(cam);
        return b;
    }
    /// A bound element following `target` in the window.
    BindObj* Element(SceneObject* target, Vector2 size) {
        BindObj* b = Anchored(size);
        b->Bind(target);
        return b;
    }
    static Rect ScreenRectOf(Component* c) {
        Vector3 k[4];
        dynamic_cast<UiRect*>(c->transform())->WorldCorners(k);
        return Rect(k[0].x, k[0].y, k[2].x - k[0].x, k[2].y - k[0].y);
    }
    Camera* cam = nullptr;
};

TEST_F(WorldUiTest, TheEdgeClampPlacesTargetsOnTheSafeArea) {
    auto* b = SceneObject::Create("B")->Add<BindObj>();
    b->限制相机 = hs::Ref(cam);
    struct Case {
        const char* name;
        Vector3 world;
        float pct, px;
        Vector2 viewport;
    };
    const Case cases[] = {
        {"inside stays", {1, 1, 0}, 0.1f, 0, {0.625f, 0.6667f}},
        {"straight above the centre", {0, 10, 0}, 0.1f, 0, {0.5f, 0.9f}},
        {"straight right", {10, 0, 0}, 0.1f, 0, {0.9f, 0.5f}},
        {"wide diagonal meets the side", {8, 3, 0}, 0.1f, 0, {0.9f, 0.7f}},
        {"steep diagonal meets the top", {1, 30, 0}, 0.1f, 0, {0.51f, 0.9f}},
        {"down-left corner", {-40, -30, 0}, 0.1f, 0, {0.1f, 0.1f}},
        // A positive pixel margin wins over the percentage: 5 px of 800.
        {"pixel margin wins", {10, 0, 0}, 0.3f, 5, {1 - 5.0f / 800, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 out = b->使用数学方法计算(c.world, c.pct, c.px);
        const Vector3 v = cam->WorldToViewport(out);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-3f);
        EXPECT_NEAR(v.y, c.viewport.y, 1e-3f);
        EXPECT_NEAR(out.z, c.world.z, 1e-3f);  // at the target's depth
    }
}

TEST_F(WorldUiTest, ElementsStayWholeInsideTheWindow) {
    SceneObject* target = SceneObject::Create("Target");
    BindObj* b = Element(target, {200, 100});
    b->固定边距 = 10;
    struct Case {
        const char* name;
        Vector3 world;
    };
    const Case cases[] = {
        {"far right", {30, 0, 0}},
        {"far up and left", {-30, 25, 0}},
        {"far below", {0.5f, -40, 0}},
        {"at the centre", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target->transform()->set_position(c.world);
        Idle(1);
        const Rect r = ScreenRectOf(b);
        EXPECT_GE(r.x, 10 - 0.5f);
        EXPECT_GE(r.y, 10 - 0.5f);
        EXPECT_LE(r.x + r.width, 790 + 0.5f);
        EXPECT_LE(r.y + r.height, 590 + 0.5f);
        EXPECT_FALSE(b->hiddenBehindCamera());
    }
    // In view and clear of the edges, the element sits on its target's pixel.
    target->transform()->set_position({1, 1, 0});
    Idle(1);
    const Rect r = ScreenRectOf(b);
    EXPECT_NEAR(r.x + r.width / 2, 500, 0.5f);
    EXPECT_NEAR(r.y + r.height / 2, 400, 0.5f);
}

// Only an element standing at the edge for an object out of view is moved to show whole: an
// object in view keeps its element centred on it even where the element reaches past the
// window, and a point or a point function is never clamped at all, so it leaves with its point.
TEST_F(WorldUiTest, InViewTargetsAndPointBindingsAreNotPulledIntoTheWindow) {
    struct Case {
        const char* name;
        int source;
        Vector3 world;
        Vector2 pixel;
    };
    enum { kObject, kPoint, kFunction };
    const Case cases[] = {
        {"object in view, near a corner", kObject, {3.9f, 2.9f, 0}, {790, 590}},
        {"point far right", kPoint, {30, 0, 0}, {3400, 300}},
        {"point in view, near an edge", kPoint, {-3.9f, 0, 0}, {10, 300}},
        {"point function far below", kFunction, {0.5f, -40, 0}, {450, -3700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BindObj* b = Anchored({200, 100});
        b->固定边距 = 10;
        SceneObject* target = nullptr;
        if (c.source == kObject) {
            target = SceneObject::Create("Target");
            target->transform()->set_position(c.world);
            b->Bind(target);
        } else if (c.source == kPoint) {
            b->Bind(c.world);
        } else {
            const Vector3 at = c.world;
            b->Bind(std::function<Vector3()>([at] { return at; }));
        }
        Idle(1);
        const Rect r = ScreenRectOf(b);
        EXPECT_NEAR(r.x + r.width / 2, c.pixel.x, 0.5f);
        EXPECT_NEAR(r.y + r.height / 2, c.pixel.y, 0.5f);
        EXPECT_FALSE(b->atViewEdge());
        DestroyNow(b->sceneObject());
        if (target) DestroyNow(target);
    }
}

TEST_F(WorldUiTest, ATargetBehindTheCameraHidesTheElementInsteadOfMirroringIt) {
    cam->orthographic = false;
    cam->fov = 60;
    SceneObject* target = SceneObject::Create("Target");
    target->transform()->set_position({2, 1, -25});  // behind the camera at z = -10
    BindObj* b = Element(target, {120, 60});
    Idle(1);
    EXPECT_TRUE(b->hiddenBehindCamera());
    EXPECT_FALSE(b->Get<Image>()->enabled());
    EXPECT_FALSE(b->transform()->child(0)->sceneObject()->activeInTree());

    target->transform()->set_position({2, 1, 5});  // in front again
    Idle(1);
    EXPECT_FALSE(b->hiddenBehindCamera());
    EXPECT_TRUE(b->Get<Image>()->enabled());
    EXPECT_TRUE(b->transform()->child(0)->sceneObject()->activeInTree());
}

TEST_F(WorldUiTest, FollowingRulesAndTheForcedUpdate) {
    SceneObject* target = SceneObject::Create("Target");
    target->transform()->set_position({1, 2, 0});
    auto* b = SceneObject::Create("Follower")->Add<BindObj>();
    b->Offset = {0, 1, 0};
    b->Bind(target);
    EXPECT_EQ(b->transform()->position(), (Vector3{1, 3, 0}));  // at once
    b->Bind(Vector3{9, 9, 0});                                  // the object is not cleared: it is still followed
    target->transform()->set_position({2, 2, 0});
    Idle(1);
    EXPECT_EQ(b->transform()->position(), (Vector3{2, 3, 0}));
    Destroy(target);
    Idle(2);  // a destroyed object counts as absent: the fixed point is followed
    EXPECT_EQ(b->transform()->position(), (Vector3{9, 10, 0}));

    b->强制更新 = true;
    b->Bind(Vector3{4, 4, 0});
    EXPECT_EQ(b->transform()->position(), (Vector3{9, 10, 0}));  // only the pre-draw step moves it
    Idle(1);
    EXPECT_EQ(b->transform()->position(), (Vector3{4, 5, 0}));
    b->set_enabled(false);
    b->Bind(Vector3{6, 6, 0});
    Idle(2);
    EXPECT_EQ(b->transform()->position(), (Vector3{4, 5, 0}));
}

TEST_F(WorldUiTest, TheBubbleAdaptsItsWidthOnceFadesInAndLivesFiveSeconds) {
    // Measure the message's natural width with a bubble that never wraps.
    ChatBubble* probe = ChatBubble::生成气泡(canvas->transform());
    probe->maxWidth = 100000;
    probe->Set("a message of some length");
    Idle(3);
    ASSERT_TRUE(probe->settled());
    const float w = dynamic_cast<UiRect*>(probe->text()->transform())->rect().width;
    ASSERT_GT(w, 0);
    DestroyNow(probe->sceneObject());

    struct Case {
        float ratio;
        bool wraps;
    };
    for (const Case c : {Case{1.195f, false}, Case{1.2f, true}}) {
        ChatBubble* b = ChatBubble::生成气泡(canvas->transform());
        b->maxWidth = w / c.ratio;
        b->Set("a message of some length");
        EXPECT_EQ(b->group()->alpha, 0);  // invisible until measured
        Idle(3);
        auto* item = b->text()->sceneObject()->Get<LayoutItem>();
        EXPECT_EQ(item->preferredWidth(), c.wraps ? b->maxWidth : -1) << c.ratio;
        // On a still screen too the bubble fits its message: the text clear of the panel's rim
        // (16 px) on every side, and no more room around it than the padding needs.
        const Rect bubble = ScreenRectOf(b), text = ScreenRectOf(b->text());
        EXPECT_NEAR(text.width, c.wraps ? b->maxWidth : w, 0.5f) << "laid out at its new width";
        EXPECT_GE(text.x, bubble.x + 16);
        EXPECT_LE(text.x + text.width, bubble.x + bubble.width - 16);
        EXPECT_GE(text.y, bubble.y + 16);
        EXPECT_LE(text.y + text.height, bubble.y + bubble.height - 16);
        EXPECT_LE(bubble.width, text.width + 80);
        EXPECT_LE(bubble.height, text.height + 80);
        Idle(15);
        EXPECT_FLOAT_EQ(b->group()->alpha, 1);
        DestroyNow(b->sceneObject());
    }

    ChatBubble* b = ChatBubble::生成气泡(canvas->transform());
    Ref<ChatBubble> alive(b);
    int before = 0;
    b->BeforeDestroy = [&] { ++before; };
    b->Set("bye");
    Seconds(4);
    b->RefreshSet("still here");  // the countdown starts again
    Seconds(4);
    ASSERT_TRUE(alive);
    EXPECT_EQ(b->text()->text(), "still here");
    Seconds(1.5f);
    EXPECT_FALSE(alive);
    EXPECT_EQ(before, 1);
}

TEST_F(WorldUiTest, MoodsAndRouteArrows) {
    ChatBubble* b = ChatBubble::生成表情气泡(canvas->transform());
    b->SetMood(Mood类型::幸福);
    ASSERT_NE(b->表情, nullptr);
    EXPECT_TRUE(b->表情->sceneObject()->activeInTree());
    AnimationStateMachine* anim = b->表情->Anim.get();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->StateNames(), (std::vector<std::string>{"愤怒", "咒骂", "幸福", "满意"}));
    EXPECT_EQ(anim->current(), "幸福");
    b->SetMood(static_cast<Mood类型>(101));
    EXPECT_EQ(anim->current(), "幸福");
    // Each expression has its own colour on the bubble's backdrop, and keeps playing (it loops).
    Image* back = b->表情->sceneObject()->Get<Image>();
    std::vector<Color> colours;
    for (Mood类型 m : {Mood类型::愤怒, Mood类型::咒骂, Mood类型::幸福, Mood类型::满意}) {
        b->SetMood(m);
        EXPECT_EQ(anim->current(), Mood::StateName(m));
        anim->Advance(3.0f);
        EXPECT_EQ(anim->current(), Mood::StateName(m));
        EXPECT_GT(anim->normalizedTime(), 1.0) << "a looping expression keeps counting";
        for (const Color& c : colours) EXPECT_FALSE(c == back->color) << Mood::StateName(m);
        colours.push_back(back->color);
    }
    // A value outside the enumeration asks for a state named like the number: a warning, and the
    // expression shown stays.
    b->SetMood(static_cast<Mood类型>(7));
    EXPECT_EQ(anim->current(), "满意");
    EXPECT_TRUE(log->Contains("no state named '7'"));

    RouteArrow* a = RouteArrow::生成箭头(canvas->transform());
    a->设置({0, 0}, {3, 4}, 7);
    const Vector3 p = a->transform()->localPosition();
    EXPECT_NEAR(p.x, 1.5f, 1e-5f);
    EXPECT_NEAR(p.y, 2, 1e-5f);
    EXPECT_NEAR(dynamic_cast<UiRect*>(a->箭头->transform())->rect().width, 5, 1e-4f);
    EXPECT_NEAR(a->箭头->transform()->angles().z, 53.13f, 0.01f);
    EXPECT_EQ(a->编号->text(), "7");
}

}  // namespace
