// The animated views page: a view that starts hidden, opens with its panel sliding in from the
// left and, once the panel has arrived, two cards from below and from the right; it fades out
// and every part leaves at once on closing, or on a click anywhere outside the panel and cards.
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"
#include "scenes/gallery/GalleryKit.h"
#include "scenes/gallery/GalleryPages.h"
#include "toolkit/UIButtonBase.h"
#include "toolkit/UIView.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::util;
using namespace hs::toolkit;

namespace hs::scenes::gallery {

namespace {

// Opens the view a moment after the page comes up, so the page starts with the opening chain.
class OpenOnArrival : public Component {
public:
    Ref<UIView> view;
    void OnActivate() override { StartRoutine(OpenSoon()); }

private:
    Routine OpenSoon() {
        co_await Seconds(0.3f);
        if (view) view->Show();
    }
};

// Shows the view's state under the buttons while the page is open.
class ViewState : public Component {
public:
    Ref<UIView> view;
    Ref<Text> label;
    void OnFrame() override {
        if (!view || !label) return;
        static const char* names[] = {"展示", "隐藏", "动画中"};
        label->set_text(std::string("Status: ") + names[static_cast<int>(view->Status)] +
                        (view->IsShow ? "   IsShow: 是" : "   IsShow: 否"));
    }
};

UIButtonBase* PlainButton(Transform* parent, const std::string& caption, Vector2 topLeft) {
    UiRect* rt = kit::TopLeft(caption, parent, topLeft, {300, 80});
    UiBuild::AddImage(rt, "Sprite/UI/button", Color::white(), true);
    auto* b = rt->sceneObject()->Add<UIButtonBase>();
    b->Mode = UIButtonTriggerMode::动画开始;
    b->ButtonText = hs::Ref(UiBuild::AddText(UiBuild::Stretch("Text", rt), caption, 30, UiBuild::kInk));
    return b;
}

UiRect* Part(Transform* view, const std::string& name, Vector2 pos, Vector2 size, Color color,
             const std::string& caption) {
    UiRect* rt = UiBuild::Element(name, view, {0.5f, 0}, pos, size, {0.5f, 0});
    UiBuild::AddImage(rt, "Sprite/UI/panel", color, true);
    Text* t = UiBuild::AddText(UiBuild::Stretch("Text", rt), caption, 26, UiBuild::kInk);
    t->lineWrap = LineWrap::Wrap;
    return rt;
}

void Build(Scene&, UiRect* page) {
    UiRect* controls = kit::Card(page, "动画视图", 20, 300);
    UIButtonBase* open = PlainButton(controls, "打开视图", {24, 60});
    UIButtonBase* close = PlainButton(controls, "关闭视图", {356, 60});
    Text* state = kit::Label(controls, "", {24, 156}, {632, 36}, 22, kit::kPageInk);
    kit::Label(controls, "面板从左侧滑入, 到位后两张卡片分别从下方和右侧滑入; 点击视图以外的地方关闭视图。", {24, 196},
               {632, 90}, 22, kit::kDimInk, Alignment::TopLeft);

    UiRect* viewRt = UiBuild::Stretch("View", page);
    viewRt->set_maxEdge({0, -330});
    auto* view = viewRt->sceneObject()->Add<UIView>();
    view->InitShow = false;
    UiRect* panel = Part(viewRt, "Panel", {0, 380}, {640, 300}, Color{0.95f, 0.92f, 0.84f, 1}, "面板 (从左侧进入)");
    UiRect* below =
        Part(viewRt, "CardBelow", {-165, 40}, {310, 300}, Color{0.80f, 0.90f, 0.98f, 1}, "卡片 (从下方进入)");
    UiRect* right =
        Part(viewRt, "CardRight", {165, 40}, {310, 300}, Color{0.98f, 0.85f, 0.80f, 1}, "卡片 (从右侧进入)");

    ViewChild first;
    first.partObject = hs::Ref(panel->sceneObject());
    first.Direction = HideDirection::左;
    first.ShowDuration = 0.45f;
    ViewChild a;
    a.partObject = hs::Ref(below->sceneObject());
    a.Direction = HideDirection::下;
    ViewChild b;
    b.partObject = hs::Ref(right->sceneObject());
    b.Direction = HideDirection::右;
    first.NextChilds = {a, b};
    view->Childs = {first};
    view->ClickOff.On = true;
    view->ClickOff.RayCastTarget = hs::Ref(viewRt->sceneObject());

    Ref<UIView> ref(view);
    open->ClickFun = [ref] {
        if (ref) ref->Show();
    };
    close->ClickFun = [ref] {
        if (ref) ref->Close();
    };
    auto* watch = controls->sceneObject()->Add<ViewState>();
    watch->view = ref;
    watch->label = hs::Ref(state);
    controls->sceneObject()->Add<OpenOnArrival>()->view = ref;
}

}  // namespace

GalleryPage ViewsPage() { return {"动画视图", Build}; }

}  // namespace hs::scenes::gallery
