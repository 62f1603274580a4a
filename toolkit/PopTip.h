// Pop-up dialogs made from the template "Import/PopTip/PopTip": PopTip is the dialog (title,
// message, a check box kept hidden unless asked for, confirm and close buttons in the row
// `Main`), Pop_OtherBtn one of its custom buttons, PopTipSystem the three ways to open one.
// A dialog lives until one of its buttons is clicked or it is disabled (its parent hidden, say);
// it is never reused. When no template is registered at the path, the toolkit's own is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace hs {
class Text;
class InputField;
class Button;
class Toggle;
class SceneObject;
class Transform;
struct Template;
}  // namespace hs

namespace hs::toolkit {

class PopTip : public hs::Component {
public:
    hs::Ref<hs::Text> Title;
    hs::Ref<hs::Text> Info;
    hs::Ref<hs::InputField> Input;
    hs::Ref<hs::Button> Button_Success;
    hs::Ref<hs::Button> Button_Close;
    hs::Ref<hs::SceneObject> loadingView;
    /// Called on confirm with the check box's state.
    std::function<void(bool)> SuccessFun;
    hs::Ref<hs::Toggle> Toggle;
    /// The row of buttons; custom buttons are added at its end.
    hs::Ref<hs::Transform> Main;
    /// Makes one custom button (its root carries a Pop_OtherBtn).
    std::shared_ptr<hs::Template> OtherBtnTemplate;

    void CreateOtherBtn(const std::string& title, std::function<void()> fun);

    void OnStart() override;
    void OnDeactivate() override;

private:
    void Confirm();
    void Close();
    bool closed_ = false;
};

class Pop_OtherBtn : public hs::Component {
public:
    hs::Ref<hs::Button> Button;
    hs::Ref<hs::Text> Text;
    std::function<void()> ClickFun;

    void Set(const std::string& str, std::function<void()> fun);

    void OnStart() override;
};

struct PopTipSystem {
    static constexpr const char* kTemplatePath = "Import/PopTip/PopTip";
    using Button = std::pair<std::string, std::function<void()>>;

    /// A confirmation dialog under `parent`; `success` runs on confirm.
    static PopTip* 弹窗(hs::Transform* parent, const std::string& title, const std::string& info,
                        std::function<void()> success);
    /// As 弹窗 with the check box shown; `success` receives whether it was ticked.
    static PopTip* 弹窗Toggle(hs::Transform* parent, const std::string& title, const std::string& info,
                              std::function<void(bool)> success);
    /// A dialog with one button per pair (in order), then the close button.
    static PopTip* 弹窗Other(hs::Transform* parent, const std::string& info, const std::vector<Button>& list);

    /// Registers the toolkit's dialog template at kTemplatePath (done on first use when the path
    /// holds none).
    static void RegisterTemplate();

private:
    static PopTip* Open(hs::Transform* parent, const std::string& title, const std::string& info,
                        std::function<void(bool)> success);
};

}  // namespace hs::toolkit
