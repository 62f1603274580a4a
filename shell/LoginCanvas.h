// LoginCanvas: the start-up canvas. From the start scene's 61st physics step it fades the notice
// in (1 s), holds it (0.5 s) and fades it out (1 s), then shows each logo in turn (0.25 s wait,
// 1 s in, 0.5 s hold, 1 s out) and loads the main scene. A tap (a touch or a click ending, Space,
// Enter or Esc) skips what is on screen: the wait and the notice go at once, each logo gives way
// to the next, and a tap on the last one opens the menu, so a returning player is through in a
// few taps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "shell/StartScene.h"

namespace hs {
class UiGroup;
class Sprite;
}  // namespace hs

namespace hs::shell {

class LoginCanvas : public StartScene {
public:
    /// The notice's group alpha; designer value.
    hs::Ref<hs::UiGroup> Group;
    /// The logos in display order; designer value.
    std::vector<std::shared_ptr<hs::Sprite>> Logos;
    /// The logo display's group alpha; the logo image is on the same object. Designer value.
    hs::Ref<hs::UiGroup> LogoGroup;

    /// Which stage is on screen (tests and tools follow the start-up with it).
    enum class 阶段 { 等待, 提示, Logo, 完成 };
    阶段 当前阶段() const { return 阶段_; }
    /// Index of the logo shown.
    int32_t Logo序号() const { return i; }

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

protected:
    void 场景启动() override;

private:
    void 动画();
    void 提示动画结束();
    void 展示Logo();
    void 展示Logo结束();
    void 进入主场景();
    void 跳过();
    static bool 点击了();

    int32_t i = 0;
    阶段 阶段_ = 阶段::等待;
    hs::Sequence 序列_;
};

}  // namespace hs::shell
