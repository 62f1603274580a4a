// Panels: Panel is a window shown by a call and closed by its own buttons or by a click on the
// mask behind it; closing hides it (隐藏模式) or destroys it. UIPanel pairs a panel with a close
// button and a red dot that every showing clears; UI_RedDot is that dot, shown and hidden
// through its group alpha only. Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_event.h"

namespace hs {
class Button;
class Image;
class UiGroup;
}  // namespace hs

namespace hs::toolkit {

class Panel : public hs::Component {
public:
    /// Covers the area behind the window; may be absent.
    hs::Ref<hs::Button> ClickMask;
    std::vector<hs::Ref<hs::Button>> CloseButton;
    bool 隐藏模式 = false;

    /// Shows the panel's object, then runs the show callbacks.
    void 显示面板();
    /// Hides the object in 隐藏模式, destroys it otherwise.
    void 关闭面板();
    /// Adds a callback run on every showing; returns the handle for RemoveStartFun.
    int AddStartFun(std::function<void()> fun) { return StartFun.Add(std::move(fun)); }
    void RemoveStartFun(int id) { StartFun.Remove(id); }

    void OnStart() override;

private:
    hs::UiEvent<> StartFun;
    bool wired_ = false;
};

class UI_RedDot : public hs::Component {
public:
    hs::Ref<hs::Image> Image;
    hs::Ref<hs::UiGroup> Group;

    void 显示();
    void 隐藏();
    bool shown() const;

    void OnStart() override;
};

class UIPanel : public hs::Component {
public:
    hs::Ref<toolkit::Panel> Panel;
    hs::Ref<hs::Button> 关闭按钮;
    hs::Ref<UI_RedDot> 红点;

    /// Closes through the panel when there is one, else destroys this object.
    void 关闭();

    void OnCreate() override;
};

}  // namespace hs::toolkit
