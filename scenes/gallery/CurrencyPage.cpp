// The currency page: a currency bar bound to the player record, buttons that add to and spend
// its gold, diamonds and energy (the bar counts to each new value in 0.35 s), an energy display
// in the limit form, and the field watcher's reports as they arrive, once per frame.
#include <algorithm>
#include <deque>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "persistence/PlayersDataController.h"
#include "persistence/WatchController.h"
#include "scenes/gallery/GalleryPages.h"
#include "toolkit/Currency.h"
#include "toolkit/EffectButton.h"
#include "toolkit/Panel.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::toolkit;

namespace hs::scenes::gallery {

namespace {

/// Shows the watcher's reports for the record's fields and keeps the limit-form display current.
class WatchLog : public Component {
public:
    // Build sets both pointers right after adding the component. Each is tested before use, so the
    // log and the energy display can work without one another.
    Text* lines = nullptr;
    CurrencyItem* energyLimit = nullptr;

    // Without a player data controller nothing is watched and rec_ stays null, which OnDestroy
    // relies on to skip the removal.
    void OnStart() override {
        auto* ctrl = PlayersDataController::Instance;
        if (!ctrl) return;
        rec_ = &ctrl->PlayersSaveData;
        auto* w = WatchController::Ensure();
        // A callback is known by its owner and its name ("gold" here), since OnDestroy removes it
        // with the same pair and an empty function. A name changed here must be changed there as
        // well.
        w->监听(HS_WATCH_FIELD(rec_, ::PlayersSaveData, 金币).KeptBy(ctrl),
                WatchCallback<int32_t>::Func(this, "gold", [this](int32_t v) { Add("金币 -> " + std::to_string(v)); }));
        w->监听(
            HS_WATCH_FIELD(rec_, ::PlayersSaveData, 钻石).KeptBy(ctrl),
            WatchCallback<int32_t>::Func(this, "diamond", [this](int32_t v) { Add("钻石 -> " + std::to_string(v)); }));
        w->监听(HS_WATCH_FIELD(rec_, ::PlayersSaveData, 电量).KeptBy(ctrl),
                WatchCallback<int32_t>::Func(this, "energy", [this](int32_t v) {
                    Add("电量 -> " + std::to_string(v));
                    // The limit is read from the record at each report, so the display pairs the
                    // new energy with the limit of that moment. Only the energy field is watched
                    // for this display, not the limit.
                    if (energyLimit) energyLimit->SetValue(v, rec_->电量上限);
                }));
        // The callbacks bring later values, so the display is filled once by hand; otherwise it
        // would stay blank until the energy first changed.
        if (energyLimit) energyLimit->SetValue(rec_->电量, rec_->电量上限);
        Add("监听中: 金币 / 钻石 / 电量");
    }
    void OnDestroy() override {
        // The callbacks are removed only while both controllers exist and rec_ still points at the
        // living controller's record. If the controller has gone or been replaced, rec_ may point
        // into a destroyed object and must not be used to name the fields.
        if (WatchController::Instance && PlayersDataController::Instance &&
            rec_ == &PlayersDataController::Instance->PlayersSaveData) {
            auto* w = WatchController::Instance;
            w->注销监听(HS_WATCH_FIELD(rec_, ::PlayersSaveData, 金币), WatchCallback<int32_t>::Func(this, "gold", {}));
            w->注销监听(HS_WATCH_FIELD(rec_, ::PlayersSaveData, 钻石),
                        WatchCallback<int32_t>::Func(this, "diamond", {}));
            w->注销监听(HS_WATCH_FIELD(rec_, ::PlayersSaveData, 电量),
                        WatchCallback<int32_t>::Func(this, "energy", {}));
        }
    }
    // Appends a line stamped with the frame number and drops the oldest beyond seven, so the
    // eighth line pushes out the first. The whole text is then rebuilt, with a line break before
    // each line but the first.
    void Add(const std::string& s) {
        log_.push_back("帧 " + std::to_string(Time::frame) + ": " + s);
        while (log_.size() > 7) log_.pop_front();
        std::string all;
        for (auto& l : log_) all += (all.empty() ? "" : "\n") + l;
        if (lines) lines->set_text(all);
    }

private:
    ::PlayersSaveData* rec_ = nullptr;
    // Oldest line first; it goes on filling even when there is no text to show it.
    std::deque<std::string> log_;
};

// The one way the page's buttons alter the record: the edit is handed to 数据改变 rather than written
// to the fields directly. Without a controller the click does nothing.
void Change(const std::function<void(PlayersSaveData&)>& f) {
    if (auto* ctrl = PlayersDataController::Instance) ctrl->PlayersSaveData.数据改变(f);
}

// Builds a dimmed layer over the whole page with a window in its middle. The layer doubles as the
// panel's click mask, and its image takes the pointer so that presses do not reach the page
// beneath.
Panel* BuildSettingsPanel(UiRect* page) {
    UiRect* root = UiBuild::Stretch("设置面板", page);
    UiBuild::AddImage(root, "", Color{0, 0, 0, 0.5f}, true);
    auto* mask = root->sceneObject()->Add<Button>();
    UiRect* window = UiBuild::Element("Window", root, {0.5f, 0.5f}, {0, 0}, {520, 320});
    UiBuild::AddImage(window, "Sprite/UI/panel", Color::white(), true);
    UiRect* t = UiBuild::Element("Title", window, {0.5f, 1}, {0, -60}, {440, 60});
    UiBuild::AddText(t, "设置", 40, UiBuild::kInk);
    UiRect* info = UiBuild::Element("Info", window, {0.5f, 0.5f}, {0, 10}, {440, 80});
    UiBuild::AddText(info, "由货币栏的设置按钮打开", 28, UiBuild::kInk);
    UI_Button* close = UiBuild::EffectButton("Close", window, {0.5f, 0}, {0, 60}, {220, 72}, "关闭");
    // Switched off before the Panel is added, so the page opens without it; the currency bar's
    // settings button brings it up.
    root->sceneObject()->SetActive(false);
    auto* panel = root->sceneObject()->Add<Panel>();
    panel->ClickMask = hs::Ref(mask);
    panel->CloseButton.push_back(hs::Ref(close->button()));
    panel->隐藏模式 = true;
    return panel;
}

void Build(Scene&, UiRect* page) {
    // The page also works when nothing has made the player data yet. This must come before
    // WatchLog starts, since that gives up for good if it finds no controller.
    if (!PlayersDataController::Instance) PlayersDataController::CreateKeptAcrossLoads();
    WatchController::Ensure();

    Currency* bar = Currency::Build(page);

    UiRect* title = UiBuild::Element("Title", page, {0.5f, 1}, {0, -140}, {680, 56});
    UiBuild::AddText(title, "货币栏: 玩家存档的金币、钻石与电量", 32, Color::white());

    struct Act {
        const char* caption;
        std::function<void(PlayersSaveData&)> fn;
    };
    // Spending gold or diamonds stops at zero: with 100 gold, -250 gives max(0, -150) = 0 and the
    // record never holds a negative amount of either.
    const Act acts[] = {
        {"金币 +100", [](PlayersSaveData& r) { r.金币 += 100; }},
        {"金币 +1000", [](PlayersSaveData& r) { r.金币 += 1000; }},
        {"金币 -250", [](PlayersSaveData& r) { r.金币 = std::max(0, r.金币 - 250); }},
        {"钻石 +10", [](PlayersSaveData& r) { r.钻石 += 10; }},
        {"钻石 -5", [](PlayersSaveData& r) { r.钻石 = std::max(0, r.钻石 - 5); }},
        {"电量 +20", [](PlayersSaveData& r) { r.电量 += 20; }},
        {"电量 -30", [](PlayersSaveData& r) { r.电量 -= 30; }},
        // Two writes in one frame: the watcher sees only where the field ends.
        {"金币 +5 再 -5",
         [](PlayersSaveData& r) {
             // Both writes run inside one edit: 100 gold becomes 105 and is 100 again before the
             // watcher next looks.
             r.金币 += 5;
             r.金币 -= 5;
         }},
    };
    // Two buttons of 320 and a gap of 20 fill 660 of the 680 width, so the eight actions take four
    // rows, 4 × 76 + 3 × 14 = 346 high, inside the 360 given. The buttons are made at {0, 0}
    // because the grid places them.
    UiRect* grid = UiBuild::Element("Actions", page, {0.5f, 1}, {0, -380}, {680, 360});
    auto* layout = grid->sceneObject()->Add<GridLayout>();
    layout->cellSize = {320, 76};
    layout->spacing = {20, 14};
    for (const Act& a : acts) {
        UI_Button* b =
            UiBuild::EffectButton(a.caption, grid, {0.5f, 0.5f}, {0, 0}, {320, 76}, a.caption, "Sprite/UI/button", 30);
        // acts is gone once Build returns, so the click keeps its own copy of the function instead
        // of a reference into the array.
        auto fn = a.fn;
        b->SetClickFun([fn] { Change(fn); });
    }

    // The limit form: energy out of its limit, on its own display.
    UiRect* limitRow = UiBuild::Element("EnergyLimit", page, {0.5f, 1}, {0, -610}, {680, 70});
    UiRect* label = UiBuild::Element("Label", limitRow, {0, 0.5f}, {150, 0}, {300, 60});
    UiBuild::AddText(label, "上限形式 电量:", 30, Color::white(), Alignment::MiddleRight);
    UiRect* value = UiBuild::Element("Value", limitRow, {0, 0.5f}, {450, 0}, {240, 64});
    UiBuild::AddImage(value, "Sprite/UI/slider_bg", Color::white());
    auto* limitItem = value->sceneObject()->Add<CurrencyItem>();
    // Left empty here; WatchLog writes the first value when it starts.
    limitItem->ValueText = hs::Ref(UiBuild::AddText(UiBuild::Stretch("Text", value), "", 30, UiBuild::kInk));

    UiRect* logBox = UiBuild::Element("WatchLog", page, {0.5f, 1}, {0, -900}, {660, 420});
    UiBuild::AddImage(logBox, "", Color{0, 0, 0, 0.35f});
    UiRect* head = UiBuild::Element("Head", logBox, {0.5f, 1}, {0, -30}, {620, 44});
    UiBuild::AddText(head, "字段监听 (每帧一次, 只报最后的值)", 26, Color{1, 0.85f, 0.4f, 1});
    UiRect* linesRt = UiBuild::Element("Lines", logBox, {0.5f, 0.5f}, {0, -24}, {620, 340});
    // Placed on the log's own box, so the callbacks are removed when the box is destroyed with the
    // page.
    auto* watchLog = logBox->sceneObject()->Add<WatchLog>();
    watchLog->lines = UiBuild::AddText(linesRt, "", 24, Color::white(), Alignment::TopLeft);
    watchLog->energyLimit = limitItem;

    // Built last so that the panel is drawn over everything else on the page, then handed to the
    // bar, which was made first and has had no panel to open until now.
    bar->设置面板 = hs::Ref(BuildSettingsPanel(page));
}

}  // namespace

// Fifth in the gallery's list, so key 5 opens it.
GalleryPage CurrencyPage() { return {"货币栏", &Build}; }

}  // namespace hs::scenes::gallery
