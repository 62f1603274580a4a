/*
 * Connects close buttons to closing and showings to clearing a red dot. Panel hooks up its buttons
 * at start, UIPanel its button and show callback at creation. Their listeners hold a Ref and test
 * it when run, so they do nothing once their component is gone.
 */
#include "toolkit/Panel.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pressable.h"

using namespace hs;

namespace hs::toolkit {

void Panel::OnStart() {
    // Keeps a repeated start from adding the close listeners twice.
    if (wired_) return;
    wired_ = true;
    Ref<Panel> self(this);
    auto close = [self] {
        if (self) self->关闭面板();
    };
    if (ClickMask) ClickMask->onClick.Add(close);
    for (const hs::Ref<Button>& b : CloseButton)
        if (b) b->onClick.Add(close);
}

void Panel::显示面板() {
    // Activated first, so the callbacks run with the object already switched on.
    sceneObject()->SetActive(true);
    StartFun.Invoke();
}

void Panel::关闭面板() {
    if (隐藏模式) {
        sceneObject()->SetActive(false);
    } else {
        Destroy(sceneObject());
    }
}

void UI_RedDot::OnStart() {
    Image = hs::Ref(sceneObject()->Get<hs::Image>());
    Group = hs::Ref(sceneObject()->Get<UiGroup>());
    if (!Group) Group = hs::Ref(sceneObject()->Add<UiGroup>());
    // The dot begins hidden, so a 显示 call made before the start does not last.
    隐藏();
}

void UI_RedDot::显示() {
    if (Group) Group->alpha = 1;
}

void UI_RedDot::隐藏() {
    if (Group) Group->alpha = 0;
}

bool UI_RedDot::shown() const { return Group && Group->alpha > 0; }

void UIPanel::OnCreate() {
    Ref<UIPanel> self(this);
    if (关闭按钮) {
        关闭按钮->onClick.Add([self] {
            if (self) self->关闭();
        });
    } else {
        Log::Warning("UIPanel: \"" + sceneObject()->name() + "\" has no 关闭按钮", sceneObject());
    }
    if (Panel) {
        Panel->AddStartFun([self] {
            if (self && self->红点) self->红点->隐藏();
        });
    }
}

void UIPanel::关闭() {
    if (Panel) {
        Panel->关闭面板();
    } else {
        Destroy(sceneObject());
    }
}

}  // namespace hs::toolkit
