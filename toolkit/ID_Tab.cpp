#include "toolkit/ID_Tab.h"

#include "engine/core/scene_object.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"

using namespace hs;

namespace hs::toolkit {

Toggle* ID_TabToggle::Toggle() {
    if (!_Toggle) _Toggle = hs::Ref(sceneObject()->Get<hs::Toggle>());
    return _Toggle.get();
}

void ID_TabToggle::OnCreate() {
    if (hs::Toggle* t = Toggle()) {
        t->onChange.Add([this](bool on) {
            if (OtherActive) OtherActive->SetActive(on);
        });
        if (OtherActive) OtherActive->SetActive(t->isOn());
    }
}

void ID_TabToggle::SetCaption(const std::string& toggleText, hs::ToggleGroup* toggleGroup) {
    for (const hs::Ref<Text>& t : Texts)
        if (t) t->set_text(toggleText);
    if (toggleGroup && Toggle()) Toggle()->set_group(toggleGroup);
}

void ID_TabToggle::Set(const std::string& toggleText, hs::ToggleGroup* toggleGroup, std::shared_ptr<Sprite> sprite) {
    SetCaption(toggleText, toggleGroup);
    if (sprite) {
        if (BackImage) BackImage->sprite = sprite;
        if (OnImage) OnImage->sprite = sprite;
    }
}

void ID_TabToggle::SetOther(const std::string& toggleText, hs::ToggleGroup* toggleGroup,
                            std::shared_ptr<Sprite> sprite) {
    SetCaption(toggleText, toggleGroup);
    if (sprite && OnImage) OnImage->sprite = sprite;
}

void ID_TabToggle::OnClick() {
    if (Fun) Fun();
}

void ID_TabToggle::Show() {
    if (Toggle()) Toggle()->set_isOn(true);
}

void ID_Tab::OnCreate() { Clear(); }

void ID_Tab::Clear() {
    // Destruction waits for the end of the frame: Clear may run from a tab's own action, inside
    // its toggle's listeners, which go on using that tab after the call returns. Until then the
    // old toggles leave the group, so they neither switch the new tabs off nor keep one on.
    for (UiRect* group : {ToggleGroup.get(), ScrollViewGroup.get()}) {
        if (!group) continue;
        std::vector<SceneObject*> kids;
        for (auto& c : group->sceneObject()->children())
            if (!c->destroyRequested()) kids.push_back(c.get());
        for (SceneObject* k : kids) {
            if (group == ToggleGroup)
                for (hs::Toggle* t : k->GetAll<hs::Toggle>()) t->set_group(nullptr);
            hs::Destroy(k);
        }
    }
    // Its keys and pages are about to be freed; a map of them could only mislead.
    Dic.clear();
}

void ID_Tab::Init(const std::vector<std::string>& tabs) {
    for (const auto& name : tabs) AddTab(name);
}

ID_TabToggle* ID_Tab::AddTab(const std::string& name, std::shared_ptr<Sprite> sprite) {
    return AddTab2(name, std::move(sprite)).first;
}

UiRect* ID_Tab::CreateScrollView(const std::string& name) {
    SceneObject* go = Spawn(ScrollViewTemplate, ScrollViewGroup.get());
    go->set_name(name + "_ScrollView");
    return go->Get<UiRect>();
}

std::pair<ID_TabToggle*, UiRect*> ID_Tab::AddTab2(const std::string& name, std::shared_ptr<Sprite> sprite) {
    if (!ToggleGroup || !ScrollViewGroup || !ToggleTemplate.build || !ScrollViewTemplate.build)
        throw std::logic_error("ID_Tab: set ToggleTemplate, ToggleGroup, ScrollViewTemplate and ScrollViewGroup first");
    auto* toggle = Spawn<ID_TabToggle>(ToggleTemplate, ToggleGroup.get());
    toggle->sceneObject()->set_name(name);
    toggle->Set(name, ToggleGroup->sceneObject()->Get<hs::ToggleGroup>(), std::move(sprite));
    UiRect* page = CreateScrollView(name);
    if (透明模式 && !page->sceneObject()->Get<UiGroup>()) page->sceneObject()->Add<UiGroup>();
    ScrollView显隐(page, false);
    // The page's place among the pages that stay: cleared ones wait for the end of the frame.
    int index = 0;
    for (auto& c : ScrollViewGroup->sceneObject()->children()) {
        if (c.get() == page->sceneObject()) break;
        if (!c->destroyRequested()) ++index;
    }
    Ref<UiRect> pageRef(page);
    if (hs::Toggle* t = toggle->Toggle()) {
        t->onChange.Add([this, pageRef, index, toggle](bool on) {
            if (pageRef) ScrollView显隐(pageRef.get(), on);
            if (on && curIndex != index) {
                curIndex = index;
                if (toggle->Fun) toggle->Fun();
            }
        });
    }
    Dic[toggle] = page;
    return {toggle, page};
}

void ID_Tab::ScrollView显隐(UiRect* page, bool show) const {
    if (!page) return;
    if (!透明模式) {
        page->sceneObject()->SetActive(show);
        return;
    }
    auto* g = page->sceneObject()->Get<UiGroup>();
    if (!g) g = page->sceneObject()->Add<UiGroup>();
    g->alpha = show ? 1.f : 0.f;
    g->blocksPointer = show;
}

}  // namespace hs::toolkit
