/*
 * Shows short messages as toasts that time themselves out. A call to TipController::提示 makes room
 * in its column, has TipSystem spawn a toast there and lays the column out again; Tip::提示 starts
 * the countdown and the slide. The controller retires a toast by deactivating it as well as
 * destroying it, and Count goes by that active flag.
 */
#include "toolkit/Tip.h"

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/resources/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tweens.h"
#include "toolkit/UiBuild.h"
#include "util/ComponentExtensions.h"
#include "util/scene/SceneObjectExtensions.h"

using namespace hs;
using namespace hs::util;

namespace hs::toolkit {

void Tip::OnCreate() {
    // Hidden until 提示 has measured the strip, so it is not seen at a wrong size.
    if (Image) Image->set_enabled(false);
}

void Tip::提示(const std::string& content, float 持续时间) {
    if (Text) Text->set_text(content);
    // The toast may be destroyed early by TipController, so the end callbacks test a Ref before
    // destroying it.
    Ref<SceneObject> self(sceneObject());
    if (Group) {
        TweenFade(Group.get(), 0, 0.3f).Delay(持续时间).OnDone([self] {
            if (self) Destroy(self.get());
        });
    } else {
        // Without a group there is no fade, but the lifetime is the same: a toast given 3 s ends
        // at 3.3 s.
        ComponentExtensions::Transition(this, 持续时间 + 0.3f, [self] {
            if (self) Destroy(self.get());
        });
    }
    if (!Image) return;
    // Size the strip to its text once, then freeze that size so it can slide freely.
    if (LayoutGroup) LayoutExtensions::LayoutGroupForceUpdate(LayoutGroup.get());
    if (auto* fitter = Image->sceneObject()->Get<hs::SizeFitter>()) fitter->set_enabled(false);
    if (LayoutGroup) LayoutExtensions::LayoutGroupForceUpdate(LayoutGroup.get());
    Image->set_enabled(true);
    if (SizeFitter) SizeFitter->set_enabled(false);
    if (LayoutGroup) {
        LayoutGroup->set_enabled(false);
        LayoutExtensions::LayoutGroupForceUpdate(LayoutGroup.get());
    }
    UiRect* strip = Image->uiRect();
    // Read after the layout passes, since this is where the slide ends: a resting x of 0 starts at
    // -1000 and arrives in 0.35 s.
    Vector2 at = strip->offset();
    strip->set_offset({at.x - 1000, at.y});
    TweenOffset(strip, at, 0.35f);
}

Tip* TipSystem::提示(Transform* parent, const std::string& content, float 持续时间) {
    if (!Resources::Exists<Template>(kTemplatePath)) RegisterTemplate();
    auto tpl = Resources::Load<Template>(kTemplatePath);
    Tip* tip = Spawn<Tip>(*tpl, parent);
    tip->提示(content, 持续时间);
    return tip;
}

void TipSystem::RegisterTemplate() {
    Template t{"Tip", [](Transform* parent) {
                   UiRect* root = UiBuild::Element("Tip", parent, {0.5f, 1}, {0, 0}, {200, 70}, {0.5f, 1});
                   SceneObject* go = root->sceneObject();
                   auto* group = go->Add<UiGroup>();
                   // Presses pass through the toast to what lies under it.
                   group->blocksPointer = false;
                   auto* layout = go->Add<RowLayout>();
                   layout->align = Alignment::Center;
                   layout->expandWidth = false;
                   layout->expandHeight = false;
                   auto* fitter = go->Add<hs::SizeFitter>();
                   fitter->widthFit = hs::SizeFitter::FitMode::Preferred;
                   fitter->heightFit = hs::SizeFitter::FitMode::Preferred;

                   UiRect* strip = UiBuild::Element("Image", root, {0.5f, 1}, {0, 0}, {200, 70}, {0.5f, 1});
                   Image* bg = UiBuild::AddImage(strip, "Sprite/UI/panel", Color{0.16f, 0.12f, 0.10f, 0.86f});
                   auto* inner = strip->sceneObject()->Add<RowLayout>();
                   inner->padding = Insets{36, 36, 16, 16};
                   inner->align = Alignment::Center;
                   auto* stripFit = strip->sceneObject()->Add<hs::SizeFitter>();
                   stripFit->widthFit = hs::SizeFitter::FitMode::Preferred;
                   stripFit->heightFit = hs::SizeFitter::FitMode::Preferred;

                   UiRect* label = UiBuild::Element("Text", strip, {0.5f, 0.5f}, {0, 0}, {100, 40});
                   Text* text = UiBuild::AddText(label, "", 32, Color{1, 0.97f, 0.9f, 1});

                   auto* tip = go->Add<Tip>();
                   tip->Text = hs::Ref(text);
                   tip->Group = hs::Ref(group);
                   tip->Image = hs::Ref(bg);
                   tip->LayoutGroup = hs::Ref(layout);
                   tip->SizeFitter = hs::Ref(fitter);
                   return go;
               }};
    Resources::Register<Template>(kTemplatePath, std::make_shared<Template>(std::move(t)));
}

void TipController::OnCreate() { Instance = this; }

void TipController::OnDestroy() {
    // A newer controller may have taken over Instance; destroying the older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

void TipController::OnStart() { VerticalLayout = hs::Ref(sceneObject()->Get<ColumnLayout>()); }

int TipController::Count() const {
    int n = 0;
    for (auto& ch : sceneObject()->children())
        if (ch->selfActive()) ++n;
    return n;
}

void TipController::提示(const std::string& content, float 持续时间) {
    if (Count() >= 数量上限) {
        // The oldest leaves the column at once; destruction itself waits for the frame's end.
        for (auto& ch : sceneObject()->children()) {
            // Inactive children are already on their way out. One toast is retired per call
            // because one is added: at a limit of 3, three showing become two, then three again.
            if (!ch->selfActive()) continue;
            ch->SetActive(false);
            Destroy(ch.get());
            break;
        }
    }
    TipSystem::提示(transform(), content, 持续时间);
    // 提示 can be called before OnStart has looked the layout up.
    if (!VerticalLayout) VerticalLayout = hs::Ref(sceneObject()->Get<ColumnLayout>());
    if (VerticalLayout) LayoutExtensions::LayoutGroupForceUpdate(VerticalLayout.get());
}

void TipController::测试提示() { 提示("测试提示", 3); }

}  // namespace hs::toolkit
