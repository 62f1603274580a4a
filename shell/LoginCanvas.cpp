/*
 * Chains the start-up stages through one stored tween sequence, whose completion callback begins
 * the next stage. The base class's step count starts the first. A tap kills the sequence and calls
 * the same completion method directly, so timed and skipped runs take one path, with the stage
 * value choosing the method.
 */
#include "shell/LoginCanvas.h"

#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"
#include "shell/Global.h"

namespace hs::shell {

void LoginCanvas::OnCreate() {
    if (Group) Group->alpha = 0;
}

void LoginCanvas::OnDestroy() { 序列_.Kill(); }

void LoginCanvas::场景启动() { 动画(); }

void LoginCanvas::动画() {
    阶段_ = 阶段::提示;
    hs::Sequence s = hs::Tweens::NewSequence();
    if (Group) {
        s.Then(hs::TweenFade(Group.get(), 1, 1)).Wait(0.5f).Then(hs::TweenFade(Group.get(), 0, 1));
    } else {
        // Without a group the stage keeps its length: 1 + 0.5 + 1 s.
        s.Wait(2.5f);
    }
    s.Owner(this).OnDone([this] { 提示动画结束(); });
    序列_ = s;
}

void LoginCanvas::提示动画结束() {
    if (!Logos.empty()) 展示Logo();
    else 进入主场景();
}

void LoginCanvas::展示Logo() {
    阶段_ = 阶段::Logo;
    hs::Sequence s = hs::Tweens::NewSequence();
    s.Wait(0.25f);
    if (LogoGroup) {
        s.Then(hs::TweenFade(LogoGroup.get(), 1, 1)).Wait(0.5f).Then(hs::TweenFade(LogoGroup.get(), 0, 1));
    } else {
        s.Wait(2.5f);
    }
    s.Owner(this).OnDone([this] { 展示Logo结束(); });
    序列_ = s;
}

void LoginCanvas::展示Logo结束() {
    hs::Image* image = LogoGroup ? LogoGroup->sceneObject()->Get<hs::Image>() : nullptr;
    // The first logo must already be on the image, as only later ones are assigned here. With
    // three logos, i goes 0, 1, 2, and 2 + 1 >= 3 ends the run.
    const bool last =
        !image || Logos.empty() || image->sprite == Logos.back() || i + 1 >= static_cast<int32_t>(Logos.size());
    if (last) {
        进入主场景();
        return;
    }
    ++i;
    image->sprite = Logos[static_cast<size_t>(i)];
    展示Logo();
}

void LoginCanvas::进入主场景() {
    // The main scene is requested only once.
    if (阶段_ == 阶段::完成) return;
    阶段_ = 阶段::完成;
    Global::加载主场景();
}

bool LoginCanvas::点击了() {
    using hs::Input;
    for (const hs::Touch& t : Input::touches())
        if (t.phase == hs::TouchPhase::Ended) return true;
    return Input::MouseReleased(0) || Input::KeyPressed(hs::Key::Space) || Input::KeyPressed(hs::Key::Enter) ||
        Input::KeyPressed(hs::Key::Escape) || Input::KeyPressed(hs::Key::Back);
}

void LoginCanvas::OnFrame() {
    if (阶段_ == 阶段::完成 || !点击了()) return;
    跳过();
}

void LoginCanvas::跳过() {
    // The stage on screen ends now, as if its time had run out.
    序列_.Kill();
    switch (阶段_) {
        case 阶段::等待:
            // Using up the base class's single start here keeps step 61 from replaying the notice.
            // It also stores a new sequence, hence the second Kill.
            立即启动();    // the notice starts ...
            序列_.Kill();  // ... and goes at once
            if (Group) Group->alpha = 0;
            提示动画结束();
            break;
        case 阶段::提示:
            if (Group) Group->alpha = 0;
            提示动画结束();
            break;
        case 阶段::Logo:
            if (LogoGroup) LogoGroup->alpha = 0;
            展示Logo结束();
            break;
        case 阶段::完成: break;
    }
}

}  // namespace hs::shell
