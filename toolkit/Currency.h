// The currency bar: gold, diamonds and energy of the player record, kept current through the
// field watcher. Each change counts the shown number from what it shows now to the new value in
// 0.35 seconds. The bar also carries the settings button (opens 设置面板) and the gold "+"
// button, which asks whether the player wants to watch an advertisement for a reward.
// Several bars may live at once; Currencys lists them in order of creation. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace hs {
class Text;
class Button;
class Transform;
class UiRect;
}  // namespace hs

namespace hs::toolkit {

class BtnEffectManager;
class Panel;

enum class CurrencyType : int { normal = 0, limit = 1 };

class CurrencyItem : public hs::Component {
public:
    hs::Ref<hs::Text> ValueText;
    int32_t Value = 0;
    int32_t MaxValue = 0;
    hs::Ref<hs::Button> AddButton;
    std::function<void()> ClickFun;

    CurrencyType type() const { return Type; }
    /// Value with digit grouping ("1,100").
    std::string TextHandle() const;
    void SetValue(int32_t value);
    /// Switches to the limit form: value (cut to maxValue) out of maxValue.
    void SetValue(int32_t value, int32_t maxValue);
    void OnClick();
    /// A designer edit: MaxValue selects the form, then the value is shown again.
    void OnValidate();

    void OnStart() override;

private:
    CurrencyType Type = CurrencyType::normal;
    bool wired_ = false;
};

class Currency : public hs::Component {
public:
    hs::Ref<CurrencyItem> Gold;
    hs::Ref<CurrencyItem> Diamond;
    hs::Ref<CurrencyItem> Battery;
    hs::Ref<BtnEffectManager> 设置按钮;
    hs::Ref<toolkit::Panel> 设置面板;
    static std::vector<Currency*> Currencys;

    static constexpr float kCountSeconds = 0.35f;

    void SetCurrency(int32_t gold, int32_t diamond);
    static void SetAllCurrency(int32_t gold, int32_t diamond);
    void GoldClickFun();
    void DiamondClickFun();
    void 改变金币(int32_t val);
    void 改变钻石(int32_t val);
    void 改变电量(int32_t val);
    void 改变动画(CurrencyItem* item, int32_t 新值);
    /// The shown number at progress p of a count from `old` to `target`.
    static int32_t CountAt(int32_t old, int32_t target, float p);

    /// A bar built in code under `parent`: three displays in a row across the top and a
    /// settings button at its right end; designer values as a scene would set them.
    static Currency* Build(hs::Transform* parent);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool watching_ = false;
    void* watchedRecord_ = nullptr;
};

}  // namespace hs::toolkit
