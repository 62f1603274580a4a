// Tabs built at run time: ID_Tab makes one toggle in a bar (from a toggle template) and one page
// (from a page template) per tab name and shows the page of the tab that is on; ID_TabToggle is
// the tab's toggle with its captions, pictures and an object shown while on. In transparent mode
// hidden pages stay active behind a zero group alpha that lets pointers through. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"

namespace hs {
class Toggle;
class ToggleGroup;
class Image;
class Text;
class UiRect;
class SceneObject;
struct Sprite;
}  // namespace hs

namespace hs::toolkit {

class ID_TabToggle : public hs::Component {
public:
    hs::Ref<hs::Toggle> _Toggle;  // NOLINT(bugprone-reserved-identifier): the game's own name for it
    hs::Ref<hs::Image> BackImage;
    hs::Ref<hs::Image> OnImage;
    std::vector<hs::Ref<hs::Text>> Texts;
    hs::Ref<hs::SceneObject> OtherActive;
    std::function<void()> Fun;

    /// The toggle on this object when none was set.
    hs::Toggle* Toggle();
    void Set(const std::string& toggleText, hs::ToggleGroup* toggleGroup, std::shared_ptr<hs::Sprite> sprite = nullptr);
    void SetOther(const std::string& toggleText, hs::ToggleGroup* toggleGroup,
                  std::shared_ptr<hs::Sprite> sprite = nullptr);
    void OnClick();
    /// Switches the tab on (its listeners run).
    void Show();

    void OnCreate() override;

private:
    void SetCaption(const std::string& toggleText, hs::ToggleGroup* toggleGroup);
};

/// A tab toggle variant with no frame behaviour of its own.
class TabToggle1217 : public ID_TabToggle {
public:
    void OnStart() override {}
    void OnFrame() override {}
};

class ID_Tab : public hs::Component {
public:
    hs::Template ToggleTemplate;
    /// Carries the ToggleGroup that makes the tabs exclusive; the toggles are made under it.
    hs::Ref<hs::UiRect> ToggleGroup;
    hs::Template ScrollViewTemplate;
    hs::Ref<hs::UiRect> ScrollViewGroup;
    /// The tabs made since the last Clear, with their pages.
    std::map<ID_TabToggle*, hs::UiRect*> Dic;
    int32_t curIndex = 0;
    bool 透明模式 = false;

    void OnCreate() override;

    /// Destroys every toggle and page at the end of the frame (safe from a tab's own action).
    void Clear();
    void Init(const std::vector<std::string>& tabs);
    /// One tab per record, captioned with the text form of its field `keyName`.
    template <class T>
    std::map<const T*, ID_TabToggle*> Init(const std::vector<T>& tabs, const std::string& keyName);
    ID_TabToggle* AddTab(const std::string& name, std::shared_ptr<hs::Sprite> sprite = nullptr);
    std::pair<ID_TabToggle*, hs::UiRect*> AddTab2(const std::string& name,
                                                  std::shared_ptr<hs::Sprite> sprite = nullptr);
    void ScrollView显隐(hs::UiRect* page, bool show) const;
    hs::UiRect* CreateScrollView(const std::string& name);

    template <class V>
    static std::string TextOf(const V& v) {
        if constexpr (std::is_convertible_v<V, std::string>) {
            return std::string(v);
        } else if constexpr (std::is_same_v<V, bool>) {
            return v ? "True" : "False";
        } else if constexpr (std::is_integral_v<V>) {
            return std::to_string(v);
        } else {
            std::ostringstream os;
            os << v;
            return os.str();
        }
    }
};

template <class T>
std::map<const T*, ID_TabToggle*> ID_Tab::Init(const std::vector<T>& tabs, const std::string& keyName) {
    std::map<const T*, ID_TabToggle*> out;
    for (const T& rec : tabs) {
        std::string caption;
        bool found = hs::Reflect::VisitField(const_cast<T&>(rec), keyName, [&](auto& value) {
            using V = std::remove_cvref_t<decltype(value)>;
            if constexpr (requires(std::ostream & os) { os << value; } || std::is_convertible_v<V, std::string>)
                caption = TextOf(value);
        });
        if (!found) throw std::invalid_argument("ID_Tab::Init: the record has no field named '" + keyName + "'");
        out[&rec] = AddTab(caption);
    }
    return out;
}

}  // namespace hs::toolkit
