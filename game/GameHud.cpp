/*
 * Fills the game scene's small views from state kept elsewhere and passes key presses on.
 * BuildGameOverResults creates the result texts and stores references to them in a GameOverView,
 * whose OnActivate writes the figures each time the view opens and starts the waiting time of its
 * two buttons. Views that are not wired and controllers that are absent are skipped, so the layout
 * must be built before the activation that should fill it.
 */
#include "game/GameHud.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/Crane.h"
#include "game/GamePause.h"
#include "game/GameResults.h"
#include "game/GameSystem.h"
#include "game/HouseController.h"
#include "persistence/Settings.h"
#include "shell/TouchSystem.h"
#include "toolkit/UiBuild.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::shell;
using namespace hs::toolkit;

namespace hs::game {

void DropHint::OnStart() {
    // The flag is static and outlives the scene, so a hint created by a restart hides itself here.
    if (已提示) sceneObject()->SetActive(false);
}

void DropHint::OnFrame() {
    if (Crane::Instance && Crane::Instance->吊机摆动()) {
        已提示 = true;
        sceneObject()->SetActive(false);
    }
}

// Asks about the present moment, for key presses; a pointer click is judged by when its press
// began instead.
bool ReadyButton::ready() const { return Time::realNow >= readyAt; }

// With readyAt at 10.0, a press begun at 9.9 and lifted at 10.3 is dropped, although ready() is
// already true by then.
void ReadyButton::OnPointerClick(PointerEvent& e) {
    // clickTime is the real time of the press that this release ends.
    if (e.clickTime < readyAt) return;
    Button::OnPointerClick(e);
}

void GameOverView::OnActivate() {
    // Real time keeps the wait running even while a pause holds Time::scale at 0. Opened at 12.0
    // with the default wait, the buttons accept presses from 12.5. This comes before the early
    // return, so it does not depend on a GameSystem.
    if (再来一次) 再来一次->readyAt = Time::realNow + 静候时间;
    if (返回大厅) 返回大厅->readyAt = Time::realNow + 静候时间;
    GameSystem* gs = GameSystem::Instance;
    if (!gs) return;
    if (高度) 高度->set_text(GameSystem::高度文本(gs->得分()));
    if (最高) 最高->set_text(GameSystem::最高str());
    if (新纪录) 新纪录->sceneObject()->SetActive(gs->新纪录());
    // Measured against the best height from the start of the game, since the current best may
    // already include this score.
    if (差距) {
        差距->set_text(GameResults::纪录差距(gs->得分(), gs->开局纪录()));
        差距->color = gs->得分() > gs->开局纪录() ? Color{0.86f, 0.30f, 0.12f, 1} : Color{0.45f, 0.34f, 0.22f, 1};
    }
    if (HouseController* hc = HouseController::Instance) {
        if (房子数) 房子数->set_text(std::to_string(hc->Houses.size()));
        if (完美数) 完美数->set_text(std::to_string(hc->完美总数));
        if (最佳连击) 最佳连击->set_text(std::to_string(hc->最高连击));
    }
    std::optional<关卡结果> level;
    // The hook is empty until the levels set it, and calling an empty std::function throws. An
    // unset hook and an empty result both hide the level area.
    if (GameResults::当前关卡结果) level = GameResults::当前关卡结果();
    if (level) 显示关卡(*level);
    else if (关卡区) 关卡区->SetActive(false);
}

void GameOverView::显示关卡(const 关卡结果& level) {
    if (关卡区) 关卡区->SetActive(true);
    if (关卡文本) {
        // Zero stars means the goal was missed. Level 3 with two stars and the goal "到达 30M" reads
        // "第3关 过关!  ·  目标 到达 30M".
        std::string s = "第" + std::to_string(level.关卡) + "关" + (level.星数 > 0 ? " 过关!" : " 未过关");
        if (!level.目标.empty()) s += "  ·  目标 " + level.目标;
        关卡文本->set_text(s);
    }
    if (星星文本) 星星文本->set_text(GameResults::星星(level.星数, level.满星));
}

void BuildGameOverResults(GameOverView* view, Transform* panel) {
    const Color ink{0.35f, 0.24f, 0.14f, 1};
    const Color soft{0.45f, 0.34f, 0.22f, 1};
    // Rows hang from the middle of the panel's top edge, so a more negative y lies further down.
    auto at = [&](const char* name, float y, Vector2 size, float x = 0) {
        return UiBuild::Element(name, panel, {0.5f, 1}, {x, y}, size);
    };
    view->高度 = hs::Ref(UiBuild::AddText(at("Height", -178, {540, 76}), "", 58, ink));
    view->高度->fontStyle = FontStyle::Bold;
    view->差距 = hs::Ref(UiBuild::AddText(at("Gap", -246, {540, 48}), "", 34, soft));
    view->最高 = hs::Ref(UiBuild::AddText(at("Best", -302, {540, 44}), "", 28, soft));
    // A stamp in the top-right corner when this game set the best height.
    UiRect* stamp = UiBuild::Element("NewRecord", panel, {1, 1}, {-92, -62}, {200, 64});
    stamp->set_localRotation(Quaternion::FromEuler(0, 0, -12));
    view->新纪录 = hs::Ref(UiBuild::AddText(stamp, "新纪录!", 40, Color{0.86f, 0.30f, 0.12f, 1}));
    view->新纪录->fontStyle = FontStyle::Bold;
    auto* rim = stamp->sceneObject()->Add<Outline>();
    rim->color = Color{1, 0.93f, 0.8f, 1};
    rim->offset = {3, 3};

    // Houses, perfects and best combo in three columns on a soft band.
    UiRect* band = at("Stats", -410, {540, 130});
    UiBuild::AddImage(band, "", Color{0.55f, 0.40f, 0.22f, 0.12f});
    struct Cell {
        const char* name;
        const char* label;
        hs::Ref<Text>* out;
    };
    const Cell cells[] = {{"Houses", "房子", &view->房子数},
                          {"Perfects", "完美", &view->完美数},
                          {"BestCombo", "最佳连击", &view->最佳连击}};
    // The columns sit at x = -180, 0 and 180; at 170 wide they leave gaps of 10. Each cell's `out`
    // points at the view's own reference, which is how the loop wires it.
    for (int i = 0; i < 3; ++i) {
        UiRect* cell = UiBuild::Element(cells[i].name, band, {0.5f, 0.5f}, {(i - 1) * 180.0f, 0}, {170, 120});
        Text* n = UiBuild::AddText(UiBuild::Element("Value", cell, {0.5f, 1}, {0, -38}, {170, 64}), "0", 52, ink);
        n->fontStyle = FontStyle::Bold;
        *cells[i].out = hs::Ref(n);
        UiBuild::AddText(UiBuild::Element("Label", cell, {0.5f, 0}, {0, 22}, {170, 36}), cells[i].label, 26, soft);
    }

    // The level's goal and stars, only in a level.
    UiRect* level = at("Level", -540, {540, 110});
    view->关卡区 = hs::Ref(level->sceneObject());
    view->关卡文本 =
        hs::Ref(UiBuild::AddText(UiBuild::Element("Goal", level, {0.5f, 1}, {0, -22}, {540, 44}), "", 30, ink));
    view->星星文本 = hs::Ref(UiBuild::AddText(UiBuild::Element("Stars", level, {0.5f, 0}, {0, 30}, {540, 60}), "", 52,
                                              Color{0.95f, 0.70f, 0.10f, 1}));
    // Stays hidden until 显示关卡 turns it on for a level.
    level->sceneObject()->SetActive(false);
}

void GameOverView::OnFrame() {
    // Invoking onClick below bypasses ReadyButton::OnPointerClick, so the waiting time and the
    // interactable state have to be checked here.
    if (!再来一次 || !再来一次->ready() || !再来一次->IsInteractable()) return;
    if (Input::KeyPressed(Key::Enter) || Input::KeyPressed(Key::KeypadEnter) || Input::KeyPressed(Key::Space)) {
        再来一次->onClick.Invoke();
    }
}

void BestHeightLabel::OnStart() {
    if (!text) text = hs::Ref(Get<Text>());
}

void BestHeightLabel::OnLateFrame() {
    const float best = Settings::Read().最高记录;
    // shown_ starts at -1, so a best height of 0 is still written on the first pass.
    if (!text || shown_ == best) return;
    shown_ = best;
    text->set_text(GameSystem::最高str());
}

void GameKeys::OnFrame() {
    const bool paused = GamePause::Instance && GamePause::Instance->停住();
    const bool over = GameSystem::Instance && GameSystem::Instance->游戏Status == 游戏状态::游戏结束;
    if (!paused && !over &&
        (Input::KeyPressed(Key::Space) || Input::KeyPressed(Key::Enter) || Input::KeyPressed(Key::KeypadEnter))) {
        if (TouchSystem::Instance) TouchSystem::Instance->触发单击();
    }
    // Outside the pause and game-over check above, so R and Q work in those states too.
    if (Input::KeyPressed(Key::R) && restart) restart();
    if (Input::KeyPressed(Key::Q) && quit) quit();
}

}  // namespace hs::game
