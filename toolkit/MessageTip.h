// Message tips: four kinds of floating notice (default, success, warning, error) made from the
// templates "Tip/message_default" … under the object "/Global/UI/High". Each fades in while it
// rises 50 scaled units over half a second, holds 3 seconds, then rises another 50 while it
// fades out and is destroyed; a newer tip pushes older ones so that each stays at least 100
// scaled units above the next newer one. KeyboardTip is a small key hint that reacts to one key.
// When no template is registered at a path the toolkit's own are; without "/Global/UI/High" the
// tips go to the front-most overlay canvas (with a warning). Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/input.h"

namespace hs {
class Text;
class SceneObject;
class Transform;
}  // namespace hs

namespace hs::toolkit {

class MessageTipItem : public hs::Component {
public:
    hs::Ref<hs::Text> TipText;
    void SetText(const std::string& text);
    void OnDestroy() override;
};

class MessageTip : public hs::Component {
public:
    static constexpr const char* kParentPath = "/Global/UI/High";

    struct ObjTip {
        hs::Ref<hs::SceneObject> tip;
        hs::Ref<MessageTipItem> TipItem;
        float start = 200;
        bool up = true;
    };

    hs::Ref<hs::SceneObject> tip_default;
    hs::Ref<hs::SceneObject> tip_success;
    hs::Ref<hs::SceneObject> tip_waring;
    hs::Ref<hs::SceneObject> tip_error;

    /// The live message tips, oldest first.
    static inline std::vector<std::shared_ptr<ObjTip>> tip_list;

    static MessageTipItem* Tip(const std::string& message);
    static MessageTipItem* Success(const std::string& message);
    static MessageTipItem* Waring(const std::string& message);
    static MessageTipItem* Error(const std::string& message);

    /// Moves `tip` to height `y` and pushes older tips out of its way.
    static void SetY(hs::SceneObject* tip, float y);
    static void ShowTip(const std::shared_ptr<ObjTip>& objTip);
    static void HideTip(const std::shared_ptr<ObjTip>& objTip);

    /// Registers the toolkit's four templates (done on first use when a path holds none).
    static void RegisterTemplates();

private:
    static MessageTipItem* CreateTip(const std::string& tipName, const std::string& message);
    static hs::Transform* Parent();
};

class KeyboardTip : public hs::Component {
public:
    hs::Ref<hs::Text> KeyboardText;
    hs::Ref<hs::Text> TipText;
    hs::Key Key = hs::Key::Escape;
    std::string KeyStr = "Esc";
    std::string TipStr = "按键提示";
    std::function<void()> KeyDownFun;

    /// The key's name as the log line writes it: the name of its Key value ("Escape", "A", "F1").
    static std::string KeyName(hs::Key k);

    void OnFrame() override;
};

}  // namespace hs::toolkit
