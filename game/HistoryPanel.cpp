/*
 * Builds the history window as a tree of UI elements and fills it from the shared game history.
 * BuildHistoryEntry lays out the opening button, the window and a fixed grid of text cells, then
 * hands the cells and the tab buttons to the HistoryPanel. After that, clicks drive it: the
 * opening button calls 打开, the tabs call 显示, and the × button and the dimmer call 关闭. 显示 rewrites
 * the existing cells instead of creating rows, and best_ remembers the chosen list from one
 * opening to the next.
 */
#include "game/HistoryPanel.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pressable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/GameSystem.h"
#include "persistence/GameHistory.h"
#include "toolkit/EffectButton.h"
#include "toolkit/FitInParent.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::toolkit;

namespace hs::game {

namespace {
constexpr Color kInk{0.30f, 0.20f, 0.12f, 1};
constexpr Color kSoft{0.45f, 0.34f, 0.22f, 1};
constexpr Color kMarked{0.86f, 0.30f, 0.12f, 1};
// Column centres and widths, from the list's left edge (the list is 620 wide).
constexpr float kColX[HistoryPanel::kColumns] = {26, 130, 262, 358, 432, 508, 580};
constexpr float kColW[HistoryPanel::kColumns] = {52, 156, 108, 84, 64, 88, 76};
const char* const kHeads[HistoryPanel::kColumns] = {"#", "日期", "高度", "房子", "完美", "连击", "关卡"};
}  // namespace

// The cells come in the order of kHeads, so a new column needs the same place here, in kHeads, in
// kColX and in kColW. A date shorter than 16 characters is kept whole, as substr(5) throws on a
// string of fewer than five.
std::array<std::string, HistoryPanel::kColumns> HistoryPanel::行文本(size_t rank, const 对局记录& g) {
    // "2026-12-25 17:53" shows as "12-25 17:53": the year is mostly this one.
    std::string date = g.日期.size() >= 16 ? g.日期.substr(5) : g.日期;
    return {std::to_string(rank),
            date,
            常规格式(g.高度) + "M",
            std::to_string(g.房子数),
            std::to_string(g.完美数),
            std::to_string(g.最佳连击),
            g.关卡 > 0 ? std::to_string(g.关卡) : "-"};
}

bool HistoryPanel::打开中() const { return 窗口 && 窗口->selfActive(); }

// Fills the rows again at each opening, since the history may have changed while the window was
// closed. While best_ still has its initial false, this shows the last games.
void HistoryPanel::打开() {
    if (!窗口) return;
    窗口->SetActive(true);
    显示(best_);
}

void HistoryPanel::关闭() {
    if (窗口) 窗口->SetActive(false);
}

// Goes through all 20 rows whatever the length of the list: with 3 games, rows 0 to 2 get text and
// rows 3 to 19 are blanked, so nothing stays from the list shown before. Games beyond kRows are
// not shown.
void HistoryPanel::显示(bool best) {
    best_ = best;
    const GameHistoryData& h = GameHistoryData::Shared();
    const auto& list = best ? h.最佳 : h.最近;
    for (size_t r = 0; r < kRows; ++r) {
        const bool used = r < list.size();
        std::array<std::string, kColumns> cells{};
        if (used) cells = 行文本(r + 1, list[r]);
        for (size_t c = 0; c < kColumns; ++c) {
            Text* t = 行[r][c];
            if (!t) continue;
            t->set_text(cells[c]);
        }
    }
    if (空白) {
        空白->set_text(best ? "还没有最佳成绩: 玩一局吧" : "还没有对局记录: 玩一局吧");
        空白->sceneObject()->SetActive(list.empty());
    }
    auto mark = [](UI_Button* b, bool on) {
        if (b && b->ButtonText) b->ButtonText->color = on ? kMarked : kSoft;
    };
    mark(最近按钮.get(), !best);
    mark(最佳按钮.get(), best);
}

// The panel component sits on the History element and the window is its sibling, so deactivating
// the window leaves the panel and the opening button as they are.
HistoryPanel* BuildHistoryEntry(Transform* parent, const HistoryEntryDesign& d) {
    UiRect* root = UiBuild::Stretch("History", parent);
    auto* panel = root->sceneObject()->Add<HistoryPanel>();

    UI_Button* open = UiBuild::EffectButton("历史", root, {0.5f, 1}, d.buttonPos, d.buttonSize, "历史");

    // The window: a dimmer that takes every tap (and closes), a panel on it. It is the parent's
    // child, so a builder can lay it over what comes after the button.
    UiRect* window = UiBuild::Stretch("HistoryWindow", parent);
    UiBuild::AddImage(window, "", Color{0, 0, 0, 0.55f}, true);
    window->sceneObject()->Add<Button>()->tinting = Pressable::Tinting::None;
    panel->窗口 = hs::Ref(window->sceneObject());
    UiRect* box = UiBuild::Element("Panel", window, {0.5f, 0.5f}, {0, 0}, d.windowSize);
    UiBuild::AddImage(box, "Sprite/UI/panel", Color::white(), true);
    box->sceneObject()->Add<FitInParent>();
    UiBuild::AddText(UiBuild::Element("Title", box, {0.5f, 1}, {0, -66}, {400, 70}), "历史", 52, kInk)->fontStyle =
        FontStyle::Bold;
    UiRect* close = UiBuild::Element("关闭", box, {1, 1}, {-50, -50}, {72, 72});
    UiBuild::AddImage(close, "Sprite/UI/panel", Color{0.86f, 0.55f, 0.35f, 1}, true);
    auto* closeButton = close->sceneObject()->Add<Button>();
    UiBuild::AddText(UiBuild::Stretch("Text", close), "×", 54, Color::white())->fontStyle = FontStyle::Bold;

    // The two lists' tabs.
    panel->最近按钮 = hs::Ref(
        UiBuild::EffectButton("最近", box, {0.5f, 1}, {-130, -150}, {230, 72}, "最近 20 局", "Sprite/UI/button", 30));
    panel->最佳按钮 = hs::Ref(
        UiBuild::EffectButton("最佳", box, {0.5f, 1}, {130, -150}, {230, 72}, "最佳 10 局", "Sprite/UI/button", 30));

    // The list: a header and twenty rows.
    const float rowH = 42;
    // The position is the list's centre: -226 - 21 * 42 / 2 = -667, which puts the top edge 226
    // below the top of the box. The list is 882 high and so ends at 1108, just inside the default
    // window height of 1120.
    UiRect* list = UiBuild::Element("List", box, {0.5f, 1}, {0, -226 - (HistoryPanel::kRows + 1) * rowH * 0.5f},
                                    {620, (HistoryPanel::kRows + 1) * rowH});
    // Header and rows share this helper, which keeps their columns aligned. The anchor is the
    // row's left edge, from which kColX is measured.
    auto cell = [&](Transform* row, size_t c, const std::string& s, int size, Color color) {
        UiRect* rt = UiBuild::Element(kHeads[c], row, {0, 0.5f}, {kColX[c], 0}, {kColW[c], rowH});
        return UiBuild::AddText(rt, s, size, color);
    };
    UiRect* head = UiBuild::Element("Head", list, {0.5f, 1}, {0, -rowH * 0.5f}, {620, rowH});
    UiBuild::AddImage(head, "", Color{0.55f, 0.40f, 0.22f, 0.18f});
    for (size_t c = 0; c < HistoryPanel::kColumns; ++c)
        cell(head->transform(), c, kHeads[c], 24, kSoft)->fontStyle = FontStyle::Bold;
    for (size_t r = 0; r < HistoryPanel::kRows; ++r) {
        // The 1.5 is one header height plus half a row: row 0 is centred at -63, right under the
        // header, and row 19 at -861.
        UiRect* row =
            UiBuild::Element("Row" + std::to_string(r), list, {0.5f, 1}, {0, -rowH * (r + 1.5f)}, {620, rowH});
        if (r % 2 == 1) UiBuild::AddImage(row, "", Color{0.55f, 0.40f, 0.22f, 0.07f});
        for (size_t c = 0; c < HistoryPanel::kColumns; ++c) {
            Text* t = cell(row->transform(), c, "", c == 2 ? 26 : 24, c == 2 ? kInk : kSoft);
            if (c == 2) t->fontStyle = FontStyle::Bold;
            // 行 holds plain pointers that 显示 writes through, so the cells have to live as long as
            // the panel is in use.
            panel->行[r][c] = t;
        }
    }
    panel->空白 =
        hs::Ref(UiBuild::AddText(UiBuild::Element("Empty", box, {0.5f, 0.5f}, {0, 0}, {600, 60}), "", 32, kSoft));

    // The handlers hold a Ref and test it at each click, because the window hangs under `parent`
    // and not under the panel's own object.
    Ref<HistoryPanel> self(panel);
    open->ClickFun = [self] {
        if (self) self->打开();
    };
    panel->最近按钮->ClickFun = [self] {
        if (self) self->显示(false);
    };
    panel->最佳按钮->ClickFun = [self] {
        if (self) self->显示(true);
    };
    closeButton->onClick.Add([self] {
        if (self) self->关闭();
    });
    window->sceneObject()->Get<Button>()->onClick.Add([self] {
        if (self) self->关闭();
    });
    // Hidden once everything is built. The cells are still empty here; the history is first read
    // when 显示 runs.
    window->sceneObject()->SetActive(false);
    return panel;
}

}  // namespace hs::game
