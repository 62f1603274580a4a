// The world page: three objects wander over a small world seen by the page's own camera; a
// marker follows each, a speech bubble and a mood bubble ride on two of them (the talker walks
// out of view, and its bubble waits at the window's edge), and numbered route arrows join them.
#include <cmath>
#include <string>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/gallery/GalleryPages.h"
#include "toolkit/UiBuild.h"
#include "toolkit/WorldUi.h"

using namespace hs;
using namespace hs::toolkit;

namespace hs::scenes::gallery {

namespace {

/// Moves its object along a Lissajous path about a centre, in world units.
class Wanderer : public Component {
public:
    Vector3 centre{};
    Vector2 radius{3, 3};
    Vector2 speed{0.6f, 0.9f};
    float phase = 0;
    void OnFrame() override {
        t_ += Time::delta;
        transform()->set_position(
            centre +
            Vector3{radius.x * std::sin(speed.x * t_ + phase), radius.y * std::sin(speed.y * t_ + phase * 0.5f), 0});
    }

private:
    float t_ = 0;
};

/// Keeps the page's bubbles talking and the route arrows joined to their objects.
class WorldPageDirector : public Component {
public:
    Camera* camera = nullptr;
    UiRect* page = nullptr;
    SceneObject* objects[3] = {};
    RouteArrow* arrows[2] = {};
    Ref<ChatBubble> talk;
    Ref<ChatBubble> mood;

    void OnFrame() override {
        clock_ += Time::delta;
        if (!talk) MakeTalk();
        if (!mood) MakeMood();
        if (clock_ - lastLine_ > 2.5f) {
            lastLine_ = clock_;
            static const char* lines[] = {"我去看看新楼盘!", "今天的塔又高了一层", "等等我, 我马上到",
                                          "这里风景不错, 就是有点远"};
            line_ = (line_ + 1) % 4;
            talk->RefreshSet(lines[line_]);
            static const Mood类型 moods[] = {Mood类型::愤怒, Mood类型::咒骂, Mood类型::幸福, Mood类型::满意};
            mood_ = (mood_ + 1) % 4;
            mood->SetMood(moods[mood_])->RefreshSet(Mood::StateName(moods[mood_]));
        }
    }
    void OnLateFrame() override {
        // The arrows live in the page's own space: the objects' pixels, taken into the page.
        for (int i = 0; i < 2; ++i) {
            if (!arrows[i]) continue;
            Vector3 a = page->WorldToLocal(PixelOf(objects[i])), b = page->WorldToLocal(PixelOf(objects[i + 1]));
            arrows[i]->设置({a.x, a.y}, {b.x, b.y}, i + 1);
        }
    }

private:
    Vector3 PixelOf(SceneObject* go) const {
        Vector3 s = camera->WorldToScreen(go->transform()->position());
        return {s.x, s.y, 0};
    }
    void MakeTalk() {
        talk = hs::Ref(ChatBubble::生成气泡(page)->Set("出发! 跟着我走出屏幕看看"));
        talk->Offset = {0, 0.45f, 0};
        talk->窗口限制(camera);
        talk->固定边距 = 12;
        talk->Bind(objects[0]);
    }
    void MakeMood() {
        mood = hs::Ref(ChatBubble::生成表情气泡(page)->SetMood(Mood类型::幸福)->Set("幸福"));
        mood->Offset = {0, 0.45f, 0};
        mood->窗口限制(camera);
        mood->固定边距 = 12;
        mood->Bind(objects[2]);
    }
    float clock_ = 0, lastLine_ = 0;
    int line_ = 0, mood_ = 2;
};

void Build(Scene& scene, UiRect* page) {
    SceneObject* camGo = SceneObject::CreateIn(scene, "WorldPageCamera");
    camGo->transform()->set_position({0, 0, -10});
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->orthoSize = 6.4f;
    cam->depth = -50;
    cam->layerMask = 0;  // it draws nothing of its own: it is the page's view of the world
    cam->clearColor = Color{0.16f, 0.20f, 0.27f, 1};
    // The page's view of the world lies below the tabs and the page's title, so the bubbles it
    // keeps inside it stay clear of both.
    cam->rect = {0, 0, 1, 0.72f};

    UiRect* title = UiBuild::Element("Title", page, {0.5f, 1}, {0, -40}, {680, 60});
    UiBuild::AddText(title, "世界锚定: 气泡、表情与路线箭头", 34, Color::white());
    UiRect* hint = UiBuild::Element("Hint", page, {0.5f, 1}, {0, -90}, {680, 40});
    UiBuild::AddText(hint, "物体走出视野时, 气泡停在窗口边缘", 24, Color{0.85f, 0.88f, 0.95f, 1});

    static const Color colors[3] = {{1.0f, 0.55f, 0.25f, 1}, {0.35f, 0.75f, 1.0f, 1}, {0.55f, 0.85f, 0.35f, 1}};
    auto* director = SceneObject::CreateIn(scene, "WorldPageDirector")->Add<WorldPageDirector>();
    director->camera = cam;
    director->page = page;
    // Each walker keeps to its own part of the view, so that the bubbles, which stand above
    // their walkers, meet neither each other nor the route: the talker (1) on the upper left,
    // walking out past the left edge; the one without a bubble (2) at the bottom, where the
    // route turns; the mood (3) on the right. The route 1 → 2 → 3 leaves both bubbles' walkers
    // downwards, never through the bubbles above them.
    struct Walk {
        Vector3 centre;
        Vector2 radius, speed;
    };
    static const Walk walks[3] = {{{-3.6f, 2.2f, 0}, {3.2f, 2.0f}, {0.45f, 0.3f}},
                                  {{0.0f, -3.4f, 0}, {2.4f, 1.0f}, {0.7f, 0.5f}},
                                  {{3.1f, 0.9f, 0}, {0.8f, 1.3f}, {0.9f, 1.1f}}};
    for (int i = 0; i < 3; ++i) {
        SceneObject* go = SceneObject::CreateIn(scene, "Walker" + std::to_string(i + 1));
        auto* w = go->Add<Wanderer>();
        w->centre = walks[i].centre;
        w->radius = walks[i].radius;
        w->speed = walks[i].speed;
        w->phase = 1.3f * static_cast<float>(i);
        director->objects[i] = go;
    }
    for (int i = 0; i < 2; ++i) director->arrows[i] = RouteArrow::生成箭头(page);
    for (int i = 0; i < 3; ++i) {
        // A marker for each object: a dot that follows it on the page.
        UiRect* dot = UiBuild::Element("Marker" + std::to_string(i + 1), page, {0.5f, 0.5f}, {0, 0}, {48, 48});
        UiBuild::AddImage(dot, "", colors[i]);
        UiBuild::AddText(UiBuild::Stretch("Label", dot), std::to_string(i + 1), 26, UiBuild::kInk);
        auto* bind = dot->sceneObject()->Add<BindObj>();
        bind->投影相机 = hs::Ref(cam);
        bind->Bind(director->objects[i]);
    }
}

}  // namespace

GalleryPage WorldPage() { return {"世界锚定", &Build}; }

}  // namespace hs::scenes::gallery
