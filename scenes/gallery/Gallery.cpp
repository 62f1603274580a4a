// The gallery scene: an overlay canvas on the portrait design, a title, a bar of tabs (two rows
// of four) and one page per family, all built when the scene loads so that switching is instant;
// a page taller than the room below the tabs scrolls (wheel or drag).
#include "scenes/gallery/Gallery.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "scenes/SceneKit.h"
#include "scenes/StartScene.h"
#include "scenes/gallery/GalleryKit.h"
#include "scenes/gallery/GalleryPages.h"
#include "toolkit/ID_Tab.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::toolkit;

namespace hs::scenes::gallery {

namespace {

// The gallery's pages, in tab order; each family's builder lives in its own file.
using PageFn = GalleryPage (*)();
constexpr PageFn kPages[] = {ButtonsPage, ViewsPage, WorldPage, WidgetsPage, CurrencyPage, HitTestPage, DisplayPage};
constexpr int kPageCount = static_cast<int>(std::size(kPages));

constexpr float kTitleHeight = 90;
constexpr float kBarHeight = 150;

Template TabTemplate() {
    return {"GalleryTab", [](Transform* parent) {
                UiRect* rt = UiBuild::Element("GalleryTab", parent, {0.5f, 0.5f}, {0, 0}, {164, 62});
                Image* back = UiBuild::AddImage(rt, "Sprite/UI/button", Color{0.80f, 0.82f, 0.86f, 1}, true);
                UiRect* onRt = UiBuild::Stretch("On", rt);
                Image* on = UiBuild::AddImage(onRt, "Sprite/UI/button", kit::kAccent);
                UiRect* textRt = UiBuild::Stretch("Text", rt);
                Text* caption = UiBuild::AddText(textRt, "", 24, UiBuild::kInk);
                caption->bestFit = true;
                caption->bestFitMin = 14;
                caption->bestFitMax = 24;
                auto* toggle = rt->sceneObject()->Add<Toggle>();
                toggle->graphic = hs::Ref(on);
                toggle->SetOnQuietly(false);
                auto* tab = rt->sceneObject()->Add<ID_TabToggle>();
                tab->_Toggle = hs::Ref(toggle);
                tab->BackImage = hs::Ref(back);
                tab->OnImage = hs::Ref(on);
                tab->Texts = {hs::Ref(caption)};
                return rt->sceneObject();
            }};
}

// A page scrolls when its content is taller than the room below the tabs.
Template PageTemplate() {
    return {"GalleryPage", [](Transform* parent) { return kit::PageScroll::Build(parent)->sceneObject(); }};
}

// Makes the tabs and their pages once the tab bar has been created (creation clears the bar),
// opens the page asked for by the environment, then page N on the keys 1–7.
class GalleryController : public Component {
public:
    Ref<ID_Tab> bar;
    Scene* scene = nullptr;
    std::vector<Ref<ID_TabToggle>> tabs;

    void OnStart() override {
        if (!bar) return;
        for (PageFn fn : kPages) {
            GalleryPage page = fn();
            auto [tab, area] = bar->AddTab2(page.title ? page.title : "?");
            tabs.emplace_back(tab);
            auto* scroll = area->sceneObject()->Get<kit::PageScroll>();
            UiRect* content = scroll && scroll->content ? scroll->content.get() : area;
            if (page.build && scene) page.build(*scene, content);
        }
        Open(StartPage());
    }
    void OnFrame() override {
        for (int i = 0; i < static_cast<int>(tabs.size()) && i < 9; ++i)
            if (Input::KeyPressed(static_cast<Key>(static_cast<int>(Key::Digit1) + i))) Open(i + 1);
    }
    void Open(int n) {
        if (n >= 1 && n <= static_cast<int>(tabs.size()) && tabs[static_cast<size_t>(n - 1)])
            tabs[static_cast<size_t>(n - 1)]->Show();
    }
    int StartPage() const {
        const char* env = std::getenv(kStartPageVariable);
        if (!env || !*env) return 1;
        char* end = nullptr;
        long n = std::strtol(env, &end, 10);
        if (*end == '\0' && n >= 1 && n <= static_cast<long>(tabs.size())) return static_cast<int>(n);
        Log::Warning(std::string("画廊: ") + kStartPageVariable + "=" + env + " 不是 1 到 " +
                     std::to_string(tabs.size()) + " 之间的页码, 显示第 1 页");
        return 1;
    }
};

}  // namespace

void BuildGallery(Scene& scene) {
    EnsureGlobalObjects();
    SceneObject* camGo = SceneObject::CreateIn(scene, "MainCamera");
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->clearColor = Color{0.10f, 0.12f, 0.16f, 1};
    camGo->transform()->set_position({0, 0, -10});
    SceneObject::CreateIn(scene, "PointerRouter")->Add<PointerRouter>();

    SceneObject* canvasGo = scenes::kit::OverlayCanvas(&scene, nullptr, "GalleryCanvas", 0);
    Transform* root = canvasGo->transform();
    UiBuild::AddImage(UiBuild::Stretch("Background", root), "", Color{0.13f, 0.15f, 0.20f, 1});

    UiRect* pages = UiBuild::Stretch("Pages", root);
    pages->set_maxEdge({0, -(kTitleHeight + kBarHeight)});

    // The title and the tabs come after the pages, on a backdrop of their own: a page scrolled
    // up passes under them, hidden and out of reach of the pointer.
    UiRect* header = UiBuild::Element("Header", root, {0, 1}, {0, 0}, {0, kTitleHeight + kBarHeight}, {0.5f, 1});
    header->set_maxAnchor({1, 1});
    UiBuild::AddImage(header, "", Color{0.13f, 0.15f, 0.20f, 1}, true);

    UiRect* title = UiBuild::Element("Title", root, {0.5f, 1}, {0, 0}, {720, kTitleHeight}, {0.5f, 1});
    UiBuild::AddText(title, "界面组件画廊", 40, kit::kPageInk)->fontStyle = FontStyle::Bold;

    UiRect* bar = UiBuild::Element("TabBar", root, {0.5f, 1}, {0, -kTitleHeight}, {720, kBarHeight}, {0.5f, 1});
    auto* grid = bar->sceneObject()->Add<GridLayout>();
    grid->cellSize = {164, 62};
    grid->spacing = {8, 10};
    grid->constraint = GridLayout::Constraint::Columns;
    grid->fixedCount = 4;
    grid->align = Alignment::TopCenter;
    grid->padding = {0, 0, 8, 0};
    bar->sceneObject()->Add<ToggleGroup>();

    SceneObject* tabsGo = SceneObject::Create("Tabs", root);
    tabsGo->Add<UiRect>();
    auto* tabs = tabsGo->Add<ID_Tab>();
    tabs->ToggleTemplate = TabTemplate();
    tabs->ToggleGroup = hs::Ref(bar);
    tabs->ScrollViewTemplate = PageTemplate();
    tabs->ScrollViewGroup = hs::Ref(pages);

    auto* controller = canvasGo->Add<GalleryController>();
    controller->bar = hs::Ref(tabs);
    controller->scene = &scene;
}

}  // namespace hs::scenes::gallery
