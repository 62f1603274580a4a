#include "scenes/MainScene.h"

#include <memory>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/pressable.h"
#include "engine/ui/shadow.h"
#include "engine/ui/ui_rect.h"
#include "game/DialogueController.h"
#include "game/GameSetting.h"
#include "game/HistoryPanel.h"
#include "game/LevelUpController.h"
#include "game/MainScene.h"
#include "game/MenuPause.h"
#include "game/MenuReplays.h"
#include "game/SelectGameLevel.h"
#include "scenes/SceneKit.h"
#include "scenes/StartScene.h"
#include "shell/DisplaySettings.h"
#include "toolkit/EffectButton.h"
#include "toolkit/Panel.h"
#include "toolkit/Tip.h"

using namespace hs;
using namespace hs::shell;
using namespace hs::scenes::kit;
using namespace hs::toolkit;
using namespace hs::game;

namespace hs::scenes {
namespace {

/// Keeps the scene's templates alive for as long as its objects.
class MenuTemplates : public Component {
public:
    std::vector<std::shared_ptr<Template>> templates;
    bool WantsLifecycle() const override { return false; }
};

/// A button with a picture, an engine button and a UI_Button with its caption.
UI_Button* EffectButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                        const std::string& sprite, const std::string& caption, int fontSize, Color ink) {
    UiRect* rt = UiObject(name, parent, anchor, pos, size);
    AddImage(rt, sprite, Color::white(), true);
    rt->sceneObject()->Add<Button>();
    auto* b = rt->sceneObject()->Add<UI_Button>();
    if (!caption.empty() || fontSize > 0) {
        Text* t = AddText(Stretch("Text", rt), caption, fontSize, ink);
        t->fontStyle = FontStyle::Bold;
        b->ButtonText = hs::Ref(t);
        b->默认文字 = caption;
    }
    return b;
}

Template LevelButtonTemplate(const MainSceneDesign& d) {
    return Template{"LevelButton", [d](Transform* parent) {
                        UiRect* rt = UiObject("LevelButton", parent, {0.5f, 0.5f}, {0, 0}, d.cellSize);
                        AddImage(rt, "Sprite/UI/level_open", Color::white(), true);
                        rt->sceneObject()->Add<Button>();
                        auto* b = rt->sceneObject()->Add<UI_Button>();
                        UiRect* label = Stretch("Text", rt);
                        label->set_offset({0, 4});
                        Text* t = AddText(label, "", d.levelFontSize, Color::white());
                        t->fontStyle = FontStyle::Bold;
                        auto* rim = label->sceneObject()->Add<Outline>();
                        rim->color = Color{0.25f, 0.16f, 0.08f, 0.8f};
                        rim->offset = {2, 2};
                        b->ButtonText = hs::Ref(t);
                        b->悬浮扩大倍率 = 1.1f;
                        // The progress: the stars of a cleared level along the bottom, the ring of the next one.
                        auto* view = rt->sceneObject()->Add<LevelButtonView>();
                        view->底图 = hs::Ref(rt->sceneObject()->Get<Image>());
                        view->数字 = hs::Ref(t);
                        const float star = d.cellSize.x * 0.3f;
                        for (int i = 0; i < 3; ++i) {
                            UiRect* s = UiObject("Star" + std::to_string(i), rt, {0.5f, 0},
                                                 {(i - 1) * star * 0.95f, star * 0.2f}, {star, star});
                            view->星星[i] = hs::Ref(AddImage(s, "Sprite/UI/star"));
                            s->sceneObject()->SetActive(false);
                        }
                        UiRect* ring = UiObject("Ring", rt, {0.5f, 0.5f}, {0, 0}, d.cellSize * 1.16f);
                        view->光圈 = hs::Ref(AddImage(ring, "Sprite/UI/level_ring"));
                        ring->sceneObject()->SetActive(false);
                        return rt->sceneObject();
                    }};
}

Template LevelUpTemplate() {
    return Template{"LevelUp", [](Transform* parent) {
                        UiRect* rt = UiObject("LevelUp", parent, {0.5f, 0.5f}, {0, 0}, {300, 80});
                        AddText(rt, "升级!", 56, Color{1.0f, 0.84f, 0.25f, 1})->fontStyle = FontStyle::Bold;
                        return rt->sceneObject();
                    }};
}

/// A place of the row under the start button: -1 left (历史), 0 middle, 1 right.
Vector2 SecondarySlot(const MainSceneDesign& d, int slot) { return {slot * d.secondarySpacing, d.secondaryRowY}; }

/// 每日挑战, in the middle of the row.
UI_Button* DailyChallengeButton(Transform* root, const MainSceneDesign& d) {
    return EffectButton("DailyButton", root, {0.5f, 1}, SecondarySlot(d, 0), d.secondarySize, "Sprite/UI/button",
                        "每日挑战", d.secondaryFontSize, d.ink);
}

/// 回放 (the game that set the best height), on the right of the row.
UI_Button* ReplayButton(Transform* root, const MainSceneDesign& d) {
    return EffectButton("ReplayButton", root, {0.5f, 1}, SecondarySlot(d, 1), d.secondarySize, "Sprite/UI/button",
                        "回放", d.secondaryFontSize, d.ink);
}

}  // namespace

void BuildMainScene(Scene& scene, const MainSceneDesign& d) {
    EnsureGlobalObjects();
    auto levelButton = std::make_shared<Template>(LevelButtonTemplate(d));
    auto levelUp = std::make_shared<Template>(LevelUpTemplate());

    SceneObject* camGo = SceneObject::CreateIn(scene, "MainCamera");
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->clearColor = d.skyColor;
    camGo->transform()->set_position({0, 0, -10});
    SceneObject::CreateIn(scene, "PointerRouter")->Add<PointerRouter>();

    SceneObject* canvasGo = OverlayCanvas(&scene, nullptr, "MainCanvas", 0);
    Transform* root = canvasGo->transform();

    // The backdrop fills the screen whatever its shape; the city and the ground sit on the bottom.
    AddImage(Stretch("Sky", root), "Sprite/Scene/sky");
    AddSceneryBand(UiObject("City", root, {0.5f, 0}, {0, 150}, {2600, 320}, {0.5f, 0}), "Sprite/Scene/city");
    // A little past the bottom edge, so the picture's soft lower rim stays off the screen.
    UiRect* ground = UiObject("Ground", root, {0.5f, 0}, {0, -6}, {2600, 176}, {0.5f, 0});
    AddSceneryBand(ground, "Sprite/Scene/ground");

    // Title and emblem.
    UiRect* titleRt = UiObject("Title", root, {0.5f, 1}, {0, d.titleY}, {680, 130});
    Text* title = AddText(titleRt, d.title, d.titleFontSize, Color::white());
    title->fontStyle = FontStyle::Bold;
    auto* titleRim = titleRt->sceneObject()->Add<Outline>();
    titleRim->color = Color{0.42f, 0.20f, 0.05f, 1};
    titleRim->offset = {5, 5};
    UiRect* sub = UiObject("Subtitle", root, {0.5f, 1}, {0, d.titleY - 78}, {600, 40});
    AddText(sub, d.subtitle, 28, Color{1, 1, 1, 0.9f});
    AddImage(UiObject("Emblem", root, {0.5f, 1}, {0, d.logoY}, d.logoSize), "Sprite/Logo/game")->preserveAspect = true;

    // The best height on a dark pill.
    UiRect* pill = UiObject("RecordBack", root, {0.5f, 1}, {0, d.recordY}, {520, 72});
    AddImage(pill, "Sprite/UI/panel", Color{0, 0, 0, 0.35f});
    Text* record = AddText(Stretch("Record", pill), "", d.recordFontSize, Color::white());

    UI_Button* start = EffectButton("StartButton", root, {0.5f, 1}, {0, d.startY}, d.startSize, "Sprite/UI/button",
                                    d.startCaption, d.startFontSize, d.ink);
    // The row under the start button: 每日挑战 in the middle, 回放 on the right.
    UI_Button* daily = DailyChallengeButton(root, d);
    UI_Button* replay = ReplayButton(root, d);

    // The level panel: a title and a grid that SelectGameLevel fills.
    UiRect* panel = UiObject("LevelPanel", root, {0.5f, 0}, {0, d.panelBottom}, d.panelSize, {0.5f, 0});
    AddImage(panel, "Sprite/UI/panel", Color::white(), true);
    UiRect* panelTitle = UiObject("Title", panel, {0.5f, 1}, {0, -50}, {d.panelSize.x - 60, 60});
    AddText(panelTitle, d.panelTitle, 44, d.ink)->fontStyle = FontStyle::Bold;
    const int rows = (SelectGameLevel::关卡数量 + d.columns - 1) / d.columns;
    const Vector2 gridSize{d.columns * d.cellSize.x + (d.columns - 1) * d.cellSpacing.x,
                           rows * d.cellSize.y + (rows - 1) * d.cellSpacing.y};
    UiRect* gridRt = UiObject("Grid", panel, {0.5f, 0.5f}, {0, -40}, gridSize);
    auto* grid = gridRt->sceneObject()->Add<GridLayout>();
    grid->cellSize = d.cellSize;
    grid->spacing = d.cellSpacing;
    grid->constraint = GridLayout::Constraint::Columns;
    grid->fixedCount = d.columns;
    // A placeholder the designer left in the grid; the level list replaces it.
    UiObject("Placeholder", gridRt, {0.5f, 0.5f}, {0, 0}, d.cellSize);

    // Toasts (the records' notices) stack under the title; they never take a tap.
    ToastColumn(root, 40);

    // The level-up effects appear in the middle of the screen.
    UiRect* levelUpRt = UiObject("LevelUp", root, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // The row under the start button: the history on the left.
    HistoryEntryDesign history;
    history.buttonPos = {-d.secondarySpacing, d.secondaryRowY};
    history.buttonSize = d.secondarySize;
    HistoryPanel* historyPanel = BuildHistoryEntry(root, history);

    // The sound settings: a gear beside the pause button, the window sliding in from the right
    // over a dimmed menu.
    BuildGameSettingWindow(root);
    // The history window lies over the menu and the settings.
    historyPanel->窗口->transform()->MoveToLast();

    UI_Button* pauseButton =
        EffectButton("PauseButton", root, {1, 1}, {-72, -70}, d.cornerButtonSize, "Sprite/UI/pause", "", 0, d.ink);

    // The pause view, above everything else of the menu: a dimmer that takes every tap, a panel
    // and a resume button.
    UiRect* pauseView = Stretch("PauseView", root);
    AddImage(pauseView, "", Color{0, 0, 0, 0.55f}, true);
    UiRect* pausePanel = UiObject("Panel", pauseView, {0.5f, 0.5f}, {0, 0}, {520, 400});
    AddImage(pausePanel, "Sprite/UI/panel", Color::white(), true);
    AddText(UiObject("Title", pausePanel, {0.5f, 1}, {0, -80}, {480, 80}), "已暂停", 56, d.ink)->fontStyle =
        FontStyle::Bold;
    UI_Button* resume =
        EffectButton("Resume", pausePanel, {0.5f, 0}, {0, 110}, {320, 104}, "Sprite/UI/button", "继续", 44, d.ink);
    pauseView->sceneObject()->SetActive(false);

    // Controllers.
    SceneObject* sys = SceneObject::CreateIn(scene, "MainSystem");
    auto* menu = sys->Add<MainScene>();
    menu->Button_开始游戏 = hs::Ref(start);
    menu->最高纪录 = hs::Ref(record);
    auto* replays = sys->Add<MenuReplays>();
    replays->每日挑战按钮 = hs::Ref(daily);
    replays->回放按钮 = hs::Ref(replay);
    auto* levels = sys->Add<SelectGameLevel>();
    auto* levelPanel = panel->sceneObject()->Add<Panel>();
    levelPanel->隐藏模式 = true;  // always on the menu; nothing closes it
    levels->Panel = hs::Ref(levelPanel);
    levels->预制体 = levelButton.get();
    levels->Grid = hs::Ref(grid);
    auto* pause = sys->Add<MenuPause>();
    pause->暂停界面 = hs::Ref(pauseView->sceneObject());
    Ref<MenuPause> pauseRef(pause);
    resume->ClickFun = [pauseRef] {
        if (pauseRef) pauseRef->Resume();
    };
    pauseButton->ClickFun = [pauseRef, view = Ref<SceneObject>(pauseView->sceneObject())] {
        if (!pauseRef) return;
        pauseRef->Pause();
        if (view) view->SetActive(true);
    };
    auto* levelUpController = levelUpRt->sceneObject()->Add<LevelUpController>();
    levelUpController->LevelUpTemplate = levelUp.get();
    sys->Add<DialogueController>();
    sys->Add<MenuTemplates>()->templates = {levelButton, levelUp};
    // The scenery and the pause dimmer fill the screen; the rest keeps clear of notches.
    AdaptCanvasToScreen(canvasGo,
                        {root->Find("Sky")->sceneObject(), root->Find("City")->sceneObject(), ground->sceneObject(),
                         pauseView->sceneObject(), historyPanel->窗口.get()},
                        true);
}

const std::vector<std::string>& MainScenePictures() {
    static const std::vector<std::string> pictures = {
        "Sprite/Scene/sky",       "Sprite/Scene/city", "Sprite/Scene/ground",  "Sprite/Logo/game",
        "Sprite/UI/panel",        "Sprite/UI/button",  "Sprite/UI/level_open", "Sprite/UI/pause",
        "Sprite/UI/level_locked", "Sprite/UI/star",    "Sprite/UI/level_ring",
    };
    return pictures;
}

}  // namespace hs::scenes
