/*
 * Shows player currencies as text and animates them when the watched record changes. A new bar
 * takes over gold and diamond from a bar already in the shared list Currencys, then OnStart
 * registers one callback per record field. Each callback leads through 改变动画 to a tween that feeds
 * CountAt results into CurrencyItem::SetValue. Clicks go from an item's AddButton through OnClick
 * to ClickFun, which the bar points at its own handlers. OnDestroy undoes the registrations and
 * the list entry.
 */
#include "toolkit/Currency.h"

#include <algorithm>
#include <cmath>

#include "engine/core/core.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "persistence/PlayersDataController.h"
#include "persistence/WatchController.h"
#include "toolkit/EffectButton.h"
#include "toolkit/Panel.h"
#include "toolkit/PopTip.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::persistence;

namespace hs::toolkit {

// Holds plain pointers without ownership; they stay valid because each bar adds itself in OnCreate
// and takes itself out in OnDestroy.
std::vector<Currency*> Currency::Currencys;

std::string CurrencyItem::TextHandle() const {
    // Grouped in threes with the separator of the game's one culture.
    const bool negative = Value < 0;
    // Widened before the sign is turned, because 2147483648, the opposite of the lowest int32_t,
    // does not fit in 32 bits.
    std::string digits = std::to_string(negative ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value));
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes where the digits still to come are a multiple of three: for "1100" that is
        // at i = 1 with 3 left, giving "1,100". The test for i > 0 keeps "100" from becoming
        // ",100".
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// Negative amounts are stored and shown as 0. Value is updated even without a text, so later
// counts and new bars start from the right number.
void CurrencyItem::SetValue(int32_t value) {
    if (value < 0) value = 0;
    Value = value;
    if (!ValueText) return;
    if (Type == CurrencyType::normal) ValueText->set_text(TextHandle());
    else ValueText->set_text(std::to_string(Value) + "/" + std::to_string(MaxValue));
}

void CurrencyItem::SetValue(int32_t value, int32_t maxValue) {
    // Type and MaxValue have to be set before the call at the end, which picks the form by Type
    // and prints MaxValue. That call also raises a negative value to 0.
    Type = CurrencyType::limit;
    if (value > maxValue) value = maxValue;
    Value = value;
    MaxValue = maxValue;
    SetValue(value);
}

void CurrencyItem::OnClick() {
    if (ClickFun) ClickFun();
}

void CurrencyItem::OnValidate() {
    if (MaxValue <= 0) {
        Type = CurrencyType::normal;
    } else {
        Type = CurrencyType::limit;
        // With MaxValue 50 a Value of 80 becomes 50 and is shown as "50/50".
        Value = std::min(Value, MaxValue);
    }
    SetValue(Value);
}

void CurrencyItem::OnStart() {
    // The flag keeps a repeated start from adding a second handler, which would run ClickFun twice
    // per click.
    if (wired_ || !AddButton) return;
    wired_ = true;
    Ref<CurrencyItem> self(this);
    AddButton->onClick.Add([self] {
        if (self) self->OnClick();
    });
}

void Currency::SetCurrency(int32_t gold, int32_t diamond) {
    if (Gold) Gold->SetValue(gold);
    if (Diamond) Diamond->SetValue(diamond);
}

void Currency::SetAllCurrency(int32_t gold, int32_t diamond) {
    // Walks a copy, so the iteration stays valid if a call makes Currencys grow or shrink.
    for (Currency* c : std::vector<Currency*>(Currencys)) c->SetCurrency(gold, diamond);
}

void Currency::GoldClickFun() {
    // The dialog goes where the bar is drawn, over everything of its root canvas; like the game's
    // own shortcut it shows the question as title and message.
    Transform* parent = transform();
    // The loop does not stop at the first Canvas, so the outermost one wins; with none above, the
    // bar's own transform is used.
    for (SceneObject* g = sceneObject(); g; g = g->parent())
        if (g->Get<Canvas>()) parent = g->transform();
    PopTipSystem::弹窗(parent, "是否观看广告领取奖励?", "是否观看广告领取奖励?", [] {});
}

void Currency::DiamondClickFun() {}

// These three have the one-argument form the watcher calls. OnStart and OnDestroy name the same
// members, so a change to one registration needs the same change in its removal.
void Currency::改变金币(int32_t val) { 改变动画(Gold.get(), val); }
void Currency::改变钻石(int32_t val) { 改变动画(Diamond.get(), val); }
void Currency::改变电量(int32_t val) { 改变动画(Battery.get(), val); }

// Returning target at the end matters because a float holds whole numbers exactly only up to
// 16777216, so a large target could otherwise be missed. Halves go to the even side: from 0 to 5
// at p = 0.5 the value is 2.5 and 2 is shown.
int32_t Currency::CountAt(int32_t old, int32_t target, float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    if (p >= 1) return target;  // the last delivery ends on the value exactly
    // In float, so that counts between far-apart values neither overflow nor leave the range.
    const float shown = static_cast<float>(old) + (static_cast<float>(target) - static_cast<float>(old)) * p;
    const double r = std::nearbyint(static_cast<double>(shown));  // halves to the even neighbour
    // The highest int32_t rounds up to 2147483648 as a float, so the limit must be applied before
    // the cast, which is undefined for values out of range.
    return static_cast<int32_t>(std::clamp(r, -2147483648.0, 2147483647.0));
}

void Currency::改变动画(CurrencyItem* item, int32_t 新值) {
    if (!item) return;
    // Taken once, before the tween starts: every later step counts from this number, not from the
    // one just shown.
    const int32_t old = item->Value;
    Ref<CurrencyItem> target(item);
    // Shared by the getter and the setter, which both outlive this function.
    auto progress = std::make_shared<float>(0.0f);
    Tweens::To([progress] { return *progress; },
               [progress, target, old, 新值](float p) {
                   *progress = p;
                   // The item is checked at each delivery since it may go away during the count.
                   // The one-argument SetValue keeps the item's form and shows a negative count as
                   // 0.
                   if (target) target->SetValue(CountAt(old, 新值, p));
               },
               1.0f, kCountSeconds)
        .Curve(Ease::Linear)
        .Owner(this);
}

void Currency::OnCreate() {
    // Runs before this bar joins the list. The first other live bar supplies gold and diamond, so
    // a second bar does not begin at 0 beside one that shows real amounts; battery is not copied.
    for (Currency* c : Currencys)
        if (c && c != this && Ref<Currency>(c)) {
            SetCurrency(c->Gold ? c->Gold->Value : 0, c->Diamond ? c->Diamond->Value : 0);
            break;
        }
    Currencys.push_back(this);
    Ref<Currency> self(this);
    if (Gold)
        Gold->ClickFun = [self] {
            if (self) self->GoldClickFun();
        };
    if (Diamond)
        Diamond->ClickFun = [self] {
            if (self) self->DiamondClickFun();
        };
}

// Without a player controller the bar still works but watches nothing, and watching_ stays false
// so that OnDestroy has nothing to take off.
void Currency::OnStart() {
    auto* ctrl = PlayersDataController::Instance;
    if (ctrl) {
        ::PlayersSaveData* rec = &ctrl->PlayersSaveData;
        WatchController* w = WatchController::Ensure();
        w->监听(HS_WATCH_FIELD(rec, ::PlayersSaveData, 金币).KeptBy(ctrl),
                WatchCallback<int32_t>::Of(this, &Currency::改变金币), "金币改变", true);
        w->监听(HS_WATCH_FIELD(rec, ::PlayersSaveData, 钻石).KeptBy(ctrl),
                WatchCallback<int32_t>::Of(this, &Currency::改变钻石), "金币改变", true);
        w->监听(HS_WATCH_FIELD(rec, ::PlayersSaveData, 电量).KeptBy(ctrl),
                WatchCallback<int32_t>::Of(this, &Currency::改变电量), "电量改变", true);
        watching_ = true;
        // Kept only for comparison in OnDestroy; it is never read through.
        watchedRecord_ = rec;
    }
    if (设置面板 && 设置按钮) {
        Ref<Panel> panel(设置面板);
        设置按钮->ClickFun = [panel] {
            if (panel) panel->显示面板();
        };
    }
}

void Currency::OnDestroy() {
    auto* ctrl = PlayersDataController::Instance;
    // The watches belong to the fields of one particular record. If the controller is gone or now
    // holds a record at another address, there is nothing of this bar's to remove there, and the
    // block is skipped.
    if (watching_ && ctrl && WatchController::Instance && watchedRecord_ == &ctrl->PlayersSaveData) {
        ::PlayersSaveData* rec = &ctrl->PlayersSaveData;
        WatchController* w = WatchController::Instance;
        w->注销监听(HS_WATCH_FIELD(rec, ::PlayersSaveData, 金币),
                    WatchCallback<int32_t>::Of(this, &Currency::改变金币));
        w->注销监听(HS_WATCH_FIELD(rec, ::PlayersSaveData, 钻石),
                    WatchCallback<int32_t>::Of(this, &Currency::改变钻石));
        w->注销监听(HS_WATCH_FIELD(rec, ::PlayersSaveData, 电量),
                    WatchCallback<int32_t>::Of(this, &Currency::改变电量));
    }
    // Stands outside the condition because every bar entered the list, watched or not; a leftover
    // pointer would be used by the next OnCreate or SetAllCurrency.
    Currencys.erase(std::remove(Currencys.begin(), Currencys.end(), this), Currencys.end());
}

namespace {
CurrencyItem* BuildItem(Transform* parent, const std::string& name, Color tint, int32_t designerValue) {
    UiRect* rt = UiBuild::Element(name, parent, {0, 1}, {0, 0}, {200, 64});
    UiBuild::AddImage(rt, "Sprite/UI/slider_bg", Color{1, 1, 1, 0.95f});
    UiBuild::Sized(rt, 200, 64);
    auto* item = rt->sceneObject()->Add<CurrencyItem>();
    UiRect* icon = UiBuild::Element("Icon", rt, {0, 0.5f}, {34, 0}, {44, 44});
    UiBuild::AddImage(icon, "", tint);
    UiRect* value = UiBuild::Element("Value", rt, {0.5f, 0.5f}, {4, 0}, {108, 56});
    item->ValueText = hs::Ref(UiBuild::AddText(value, "0", 30, UiBuild::kInk));
    UiRect* add = UiBuild::Element("Add", rt, {1, 0.5f}, {-28, 0}, {44, 44});
    UiBuild::AddImage(add, "Sprite/UI/button", Color::white(), true);
    UiBuild::AddText(UiBuild::Stretch("Plus", add), "+", 34, UiBuild::kInk);
    item->AddButton = hs::Ref(add->sceneObject()->Add<Button>());
    item->Value = designerValue;
    // Called by hand once ValueText and Value are set, to replace the "0" with the designer value.
    // MaxValue is still 0 here, so the item takes the normal form.
    item->OnValidate();
    return item;
}
}  // namespace

Currency* Currency::Build(Transform* parent) {
    // Designer values first, then the component, as a scene file would give them.
    UiRect* bar = UiBuild::Element("Currency", parent, {0.5f, 1}, {0, -50}, {700, 80});
    auto* row = bar->sceneObject()->Add<RowLayout>();
    // Three items of 200, the button of 64 and three gaps of 12 add up to the bar's width of 700;
    // a change to one of these needs a change to the others.
    row->spacing = 12;
    row->align = Alignment::Center;
    row->expandWidth = false;
    CurrencyItem* gold = BuildItem(bar, "Gold", Color{1.0f, 0.78f, 0.15f, 1}, 0);
    CurrencyItem* diamond = BuildItem(bar, "Diamond", Color{0.35f, 0.75f, 1.0f, 1}, 0);
    CurrencyItem* battery = BuildItem(bar, "Battery", Color{0.45f, 0.85f, 0.35f, 1}, 0);
    UI_Button* settings = UiBuild::EffectButton("Settings", bar, {1, 0.5f}, {0, 0}, {64, 64}, "", "Sprite/UI/button");
    UiBuild::AddText(UiBuild::Stretch("Gear", settings->sceneObject()->Get<UiRect>()), "设", 30, UiBuild::kInk);
    UiBuild::Sized(settings->sceneObject()->Get<UiRect>(), 64, 64);
    // Components of a built tree are made when the tree goes live; set the references first.
    bar->sceneObject()->SetActive(false);
    // On a live bar OnCreate could run before Gold and Diamond are set, and its null checks would
    // quietly leave their "+" buttons without an action.
    auto* c = bar->sceneObject()->Add<Currency>();
    c->Gold = hs::Ref(gold);
    c->Diamond = hs::Ref(diamond);
    c->Battery = hs::Ref(battery);
    c->设置按钮 = hs::Ref(settings);
    bar->sceneObject()->SetActive(true);
    // 设置面板 is still null here. The caller has to set it before OnStart runs, because the settings
    // button is wired only when both are present.
    return c;
}

}  // namespace hs::toolkit
