// Toasts: Tip is a text strip that slides in from the left, stays for a given time, fades out
// over 0.3 s and destroys itself; TipSystem makes one from the template
// "Import/TipController/Tip"; TipController stacks them in a column and keeps at most
// 数量上限 (the oldest goes first). When no template is registered at the path, the toolkit's own
// is. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace hs {
class Text;
class UiGroup;
class Image;
class LayoutGroup;
class SizeFitter;
class Transform;
class ColumnLayout;
}  // namespace hs

namespace hs::toolkit {

class Tip : public hs::Component {
public:
    hs::Ref<hs::Text> Text;
    hs::Ref<hs::UiGroup> Group;
    /// The strip's background; its rectangle is what slides in.
    hs::Ref<hs::Image> Image;
    /// The horizontal layout of the toast's root.
    hs::Ref<hs::LayoutGroup> LayoutGroup;
    /// The size fitter of the toast's root.
    hs::Ref<hs::SizeFitter> SizeFitter;

    void 提示(const std::string& content, float 持续时间 = 3);

    void OnCreate() override;
};

struct TipSystem {
    static constexpr const char* kTemplatePath = "Import/TipController/Tip";
    /// Makes a toast under `parent` and starts it.
    static Tip* 提示(hs::Transform* parent, const std::string& content, float 持续时间 = 3);
    /// Registers the toolkit's toast template (done on first use when the path holds none).
    static void RegisterTemplate();
};

class TipController : public hs::Component {
public:
    /// The controller made last.
    static inline TipController* Instance = nullptr;

    int32_t 数量上限 = 3;

    void 提示(const std::string& content, float 持续时间 = 3);
    /// Toasts showing now (those on their way out excluded).
    int Count() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void 测试提示();
    hs::Ref<hs::ColumnLayout> VerticalLayout;
};

}  // namespace hs::toolkit
