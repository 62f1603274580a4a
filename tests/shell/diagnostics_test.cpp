// The diagnostic readouts on the headless clock: the frame rate measured and written, F2 showing
// and hiding the game scene's overlay in either build, the touch readout following injected
// touches and the mouse acting as a finger, and the gallery's display page drawing.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/platform/application.h"
#include "engine/platform/backend.h"
#include "engine/platform/quality_settings.h"
#include "engine/render/draw_list.h"
#include "engine/render/software_frame.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/gallery/GalleryPages.h"
#include "shell/Diagnostics.h"
#include "shell/GameDataSystem.h"
#include "tests/shell/shell_fixture.h"

using namespace hs;
using namespace hs::shell;

namespace shelltest {
namespace {

// Fixture for the readouts. FPSController writes the vertical sync count and the target frame
// rate, and some tests switch on phone mode. These are static settings that outlive a test, so
// TearDown puts each of them back.
class DiagnosticsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Noted before a test adds an FPSController, which sets the count to 1 or 0 according to
        // its own 垂直同步 field.
        vsync_ = QualitySettings::vSyncCount;
    }
    void TearDown() override {
        // The engine settings are restored before the base class takes the scenes down. Phone mode
        // left on would let the mouse act as a finger in later tests.
        QualitySettings::vSyncCount = vsync_;
        Application::SetTargetFps(-1);
        Input::phoneMode = false;
        ShellTest::TearDown();
    }
    // Makes a root overlay canvas with no scaler. Tests add the component under test to it or to a
    // child of it.
    static SceneObject* Canvas_() {
        SceneObject* go = SceneObject::Create("Canvas");
        go->Add<UiRect>();
        go->Add<Canvas>()->set_mode(CanvasMode::Overlay);
        return go;
    }
    // Makes a named text below the parent. The caller hands it to a readout through hs::Ref, since
    // nothing here connects the two.
    static Text* TextUnder(SceneObject* parent, const std::string& name) {
        SceneObject* go = SceneObject::Create(name, parent->transform());
        go->Add<UiRect>();
        return go->Add<Text>();
    }
    /// A GameDataSystem on a kept object with the given build environment.
    void BuildEnvironment(::打包环境 env) {
        auto config = std::make_shared<BasicConfig>();
        config->打包环境 = env;
        SceneObject* go = SceneObject::Create("Global");
        // Kept across loads so that the configuration is still there after Scenes::Load. For the
        // same reason UnloadAll does not clear it away, and a test that calls this twice has to
        // destroy "Global" in between.
        Scenes::KeepAcrossLoads(go);
        go->Add<GameDataSystem>()->BasicConfig = config;
    }
    int vsync_ = 1;
};

// Follows one controller from its first display to its reset. The step lengths are powers of two,
// so the rates come out exact and the whole text can be compared.
TEST_F(DiagnosticsTest, TheFrameRateIsMeasuredEveryIntervalAndWrittenWithItsSettings) {
    BuildEnvironment(::打包环境::开发);
    Application::SetTargetFps(60);
    SceneObject* canvas = Canvas_();
    Text* text = TextUnder(canvas, "FPS");
    auto* fps = canvas->Add<FPSController>();
    fps->fpsText = hs::Ref(text);
    fps->垂直同步 = true;
    fps->showMinMax = true;
    // The lowest rate starts at the largest float and the highest at 0, so the first real
    // measurement replaces both. A rate of 0 is written as ∞ ms instead of being divided by.
    Step({}, 0.125f);
    // The first display: nothing measured yet.
    EXPECT_EQ(text->text(),
              "垂直同步: True\nFPS: 0.0(60)\n∞ ms\n最低: 340282346638528859811704183484516925440.0  最高: 0.0");
    // 设定帧数 is not set here, so the value flows from the application to the controller. The next
    // test covers the other direction.
    EXPECT_EQ(fps->游戏帧数, 60);  // read back from the application
    EXPECT_EQ(QualitySettings::vSyncCount, 1);
    EXPECT_TRUE(canvas->activeInTree());  // not a release build
    // At 8 frames per second (an exact step) the reading is low, and the extremes follow.
    for (int i = 0; i < 3; ++i) Step({}, 0.125f);
    EXPECT_FLOAT_EQ(fps->GetCurrentFPS(), 8);
    EXPECT_EQ(text->text(), "垂直同步: True\nFPS: 8.0(60)\n125.0 ms\n最低: 8.0  最高: 8.0");
    EXPECT_EQ(text->color, fps->lowFPSColor);
    // Eight steps of 0.0625 s make half a second, and 8 / 0.5 = 16 frames per second. The highest
    // follows to 16 while the lowest keeps the 8 measured before.
    for (int i = 0; i < 8; ++i) Step({}, 0.0625f);
    EXPECT_EQ(text->text(), "垂直同步: True\nFPS: 16.0(60)\n62.5 ms\n最低: 8.0  最高: 16.0");
    fps->ResetMinMax();
    EXPECT_EQ(fps->maximum(), 0);
    EXPECT_GT(fps->minimum(), 1e38f);

    // Pairs a rate with a pointer to the colour field expected for it, so the check follows the
    // controller's own colours and not fixed values.
    struct Shade {
        float rate;
        Color FPSController::*color;
    };
    // Both limits belong to the lower band: 50 is still medium and only more than 50 is high,
    // while 30 is already low and 30.1 is medium.
    const Shade shades[] = {{50.1f, &FPSController::highFPSColor},
                            {50, &FPSController::mediumFPSColor},
                            {30.1f, &FPSController::mediumFPSColor},
                            {30, &FPSController::lowFPSColor},
                            {0, &FPSController::lowFPSColor}};
    for (const Shade& s : shades) {
        // Show takes the rate directly, so no frames have to be run to reach each limit.
        fps->Show(s.rate);
        EXPECT_EQ(text->color, fps->*s.color) << s.rate;
    }
    fps->ToggleFPSDisplay(false);
    EXPECT_FALSE(text->sceneObject()->activeInTree());
}

// With 设定帧数 set, the controller's 120 is pushed to the application, and with 垂直同步 left alone the
// sync count becomes 0.
TEST_F(DiagnosticsTest, AMeasurementAtAnExactRateAndTheTargetApplied) {
    SceneObject* canvas = Canvas_();
    Text* text = TextUnder(canvas, "FPS");
    auto* fps = canvas->Add<FPSController>();
    fps->fpsText = hs::Ref(text);
    fps->设定帧数 = true;
    fps->游戏帧数 = 120;
    fps->showMilliseconds = false;
    Step({}, 1.0f / 64);
    EXPECT_EQ(Application::targetFps(), 120);
    EXPECT_EQ(QualitySettings::vSyncCount, 0);
    // The release build (no configuration: the default) hides the readout at its start.
    EXPECT_FALSE(canvas->selfActive());
    // The controller sits on the canvas that its own start has hidden, so the canvas is shown
    // again before measuring. The hiding happens once; later steps leave it visible.
    canvas->SetActive(true);
    // 32 steps of 1/64 s are half a second, which gives exactly 64. That is above 50, hence the
    // high colour below.
    for (int i = 0; i < 32; ++i) Step({}, 1.0f / 64);
    EXPECT_FLOAT_EQ(fps->GetCurrentFPS(), 64);
    EXPECT_EQ(text->text(), "垂直同步: False\nFPS: 64.0(120)");
    EXPECT_EQ(text->color, fps->highFPSColor);
}

TEST_F(DiagnosticsTest, F2ShowsAndHidesTheGameScenesReadoutsInEitherBuild) {
    for (::打包环境 env : {::打包环境::正式, ::打包环境::开发}) {
        const bool release = env == ::打包环境::正式;
        SCOPED_TRACE(release ? "release" : "development");
        // The environment has to be in place before the scene loads, because the readouts decide
        // at their start whether to hide.
        BuildEnvironment(env);
        Scenes::Load("GameScene");
        StepFrames(3);
        auto* sw = FindFirst<DiagnosticsSwitch>();
        ASSERT_NE(sw, nullptr);
        // Counts the switch's targets that are really visible, parents included. An empty
        // reference counts as hidden.
        auto shown = [&] {
            int n = 0;
            for (auto& t : sw->targets) n += t && t->activeInTree();
            return n;
        };
        EXPECT_EQ(shown(), release ? 0 : 3);
        // Press and release go into separate steps, so that the next press is seen as a new one
        // and not as a key still held.
        Step([] { Input::InjectKey(Key::F2, true); });
        Step([] { Input::InjectKey(Key::F2, false); });
        EXPECT_EQ(shown(), release ? 3 : 0);
        // One press turns the starting state round: the release build now shows its readouts and
        // the development build hides them.
        EXPECT_EQ(sw->shown(), release);
        Step([] { Input::InjectKey(Key::F2, true); });
        Step([] { Input::InjectKey(Key::F2, false); });
        EXPECT_EQ(shown(), release ? 0 : 3);
        if (!release) {
            // 40 frames at 60 Hz last about 0.67 s, long enough for a complete measurement after
            // the readouts were shown again.
            StepFrames(40);
            auto* fps = FindFirst<FPSController>();
            ASSERT_NE(fps, nullptr);
            // The game runs in whole physics steps: 50 frames a second of game, on a 60 Hz display.
            EXPECT_NEAR(fps->GetCurrentFPS(), 50, 0.5);
            auto* client = FindFirst<ClientInfo>();
            ASSERT_NE(client, nullptr);
            EXPECT_EQ(
                client->text->text(),
                "Client_" + Application::version() + "_720x1280_" + std::to_string(Screen::refreshRate) + "hz_x64");
        }
        // The kept object would survive UnloadAll, and the second round would then find two
        // configurations.
        DestroyNow(SceneObject::Find("Global"));
        Scenes::UnloadAll();
    }
}

TEST_F(DiagnosticsTest, TheTouchReadoutFollowsTouchesAndTheMouseAsAFinger) {
    SceneObject* canvas = Canvas_();
    SceneObject* panel = SceneObject::Create("Touch", canvas->transform());
    panel->Add<UiRect>();
    Text* text = TextUnder(panel, "Text");
    auto* touch = panel->Add<TouchInfoDisplay>();
    touch->displayText = hs::Ref(text);
    // An interval of 0 rewrites the text on each step, so every check below sees the state of the
    // step just run.
    touch->updateInterval = 0;
    touch->showTouchHistory = true;
    auto has = [&](const std::string& part) { return text->text().find(part) != std::string::npos; };

    Step();
    EXPECT_TRUE(has("=== 设备信息 ===\n设备型号: "));
    EXPECT_TRUE(has("屏幕分辨率: 720 × 1280\nDPI: 96.0\n\n"));
    EXPECT_TRUE(has("=== 当前触摸 [0] ===\n无触摸输入\n\n"));
    // The history is switched on but still empty, and its heading is left out until there is
    // something to list.
    EXPECT_FALSE(has("触摸历史"));

    // The normalised position is the pixel position over the screen size: 180 / 720 and 320 / 1280
    // are both 0.25.
    Step([] { Input::InjectTouchBegan(3, {180, 320}, 0.5f, 6); });
    EXPECT_TRUE(
        has("=== 当前触摸 [1] ===\n--- 触点 #0 [ID: 3] ---\n  状态: 开始 (Began)\n  位置: (180, 320)\n"
            "  归一化位置: (0.250, 0.250)\n  点击次数: 1\n  压力: 0.50\n  半径: 6.0像素\n"));
    EXPECT_TRUE(has("  持续时间: 0.00秒\n"));
    EXPECT_EQ(touch->GetTouchSummary(), "触点:1,ID3[Began]");
    // The finger moves 20 pixels in one step of 1/60 s, which is 1200 pixels per second.
    Step([] { Input::InjectTouchMoved(3, {200, 320}, 0.5f, 6); });
    EXPECT_TRUE(has("  状态: 移动 (Moved)\n"));
    EXPECT_TRUE(has("  移动增量: (20.0, 0.0)\n  移动速度: 1200.0 像素/秒\n  时间增量: 0.017秒\n"));
    EXPECT_TRUE(has("  持续时间: 0.02秒\n"));
    // With the moving step before them these make 29 steps since the touch began: 29 / 60 = 0.48
    // s.
    StepFrames(28);
    EXPECT_TRUE(has("  状态: 静止 (Stationary)\n"));
    EXPECT_TRUE(has("  持续时间: 0.48秒\n"));
    EXPECT_TRUE(has("  移动速度: 0.0 像素/秒\n")) << "at rest, not NaN";
    Step([] { Input::InjectTouchEnded(3, {200, 320}); });
    EXPECT_TRUE(has("  状态: 结束 (Ended)\n"));
    EXPECT_TRUE(has("=== 触摸历史 ===\n"));
    // Lifted and put down again: the duration starts afresh.
    Step();
    Step([] { Input::InjectTouchBegan(3, {10, 10}); });
    EXPECT_TRUE(has("  持续时间: 0.00秒\n"));

    // The history keeps the latest ten entries, oldest first.
    const auto& history = touch->history();
    ASSERT_EQ(history.size(), 10u);
    // The text before the closing bracket is cut off, so only the entry itself is compared. Before
    // this touch came the lift and 28 still steps, so the oldest of the ten entries is a
    // stationary one.
    EXPECT_EQ(history.back().substr(history.back().find(']')), "] 触点: 1, ID3:B");
    EXPECT_NE(history.front().find(", ID3:S"), std::string::npos);
    Step([] { Input::InjectTouchEnded(3, {10, 10}); });
    Step();

    // Phone mode on a machine without a touch screen: the held left button is finger 0.
    Input::phoneMode = true;
    Step([] {
        Input::InjectMousePosition({360, 640});
        Input::InjectMouseButton(0, true);
    });
    EXPECT_TRUE(has("--- 触点 #0 [ID: 0] ---\n  状态: 开始 (Began)\n  位置: (360, 640)\n"));
    // No button event is sent: the button is still held, so moving the mouse alone moves the
    // finger.
    Step([] { Input::InjectMousePosition({380, 600}); });
    EXPECT_TRUE(has("  状态: 移动 (Moved)\n  位置: (380, 600)\n"));
    Step([] { Input::InjectMouseButton(0, false); });
    Step();
    EXPECT_TRUE(has("=== 当前触摸 [0] ===\n无触摸输入\n"));
}

TEST_F(DiagnosticsTest, WithoutATextTheReadoutMakesItsOwnPanel) {
    SceneObject* go = SceneObject::Create("Touch");
    auto* touch = go->Add<TouchInfoDisplay>();
    // Without a configuration the build counts as release, so this setting makes the readout hide
    // its own object at the start. The panel it makes must exist all the same.
    touch->showInBuild = false;
    Step();
    EXPECT_FALSE(go->selfActive());
    SceneObject* text = SceneObject::Find("Touch Info Canvas/Touch Info Panel/Touch Info Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(touch->displayText.get(), text->Get<Text>());
    EXPECT_EQ(touch->panel->extraSize(), (Vector2{400, 600}));
    bool said = false;
    for (const auto& e : log->entries) said = said || e.message == "已创建触摸信息显示UI";
    EXPECT_TRUE(said);
}

TEST_F(DiagnosticsTest, TheGalleryDisplayPageDraws) {
    // In a release build the readouts on the page would hide themselves at the start.
    BuildEnvironment(::打包环境::开发);
    SetScreenViewport(720, 1280, 88, 34);
    SceneObject* canvas = Canvas_();
    auto* scaler = canvas->Add<CanvasScale>();
    scaler->scaleMode = CanvasScale::ScaleMode::FitScreen;
    scaler->designSize = {720, 1280};
    SceneObject* pageGo = SceneObject::Create("Page", canvas->transform());
    auto* page = pageGo->Add<UiRect>();
    page->set_minAnchor({0, 0});
    page->set_maxAnchor({1, 1});
    page->set_extraSize({0, 0});
    const hs::scenes::gallery::GalleryPage p = hs::scenes::gallery::DisplayPage();
    EXPECT_STREQ(p.title, "显示");
    p.build(Scenes::Active(), page);
    // The finger is never lifted, so its ID is still in the readout when the text is checked at
    // the end.
    Step([] { Input::InjectTouchBegan(1, {500, 300}); });
    StepFrames(40);
    // The list is emptied and one more step run, so that the picture holds a single frame.
    DrawList::Current().Clear();
    Step();
    const auto pixels = RenderDrawListToPixels(DrawList::Current(), 720, 1280, Color{0.1f, 0.1f, 0.1f, 1});
    ASSERT_EQ(pixels.size(), 720u * 1280u);
    std::set<uint32_t> colours(pixels.begin(), pixels.end());
    EXPECT_GT(colours.size(), 50u) << "the page draws more than a few flat colours";
    auto* fps = FindFirst<FPSController>();
    ASSERT_NE(fps, nullptr);
    EXPECT_NE(fps->fpsText->text().find("FPS: 60.0"), std::string::npos);
    auto* touch = FindFirst<TouchInfoDisplay>();
    ASSERT_NE(touch, nullptr);
    EXPECT_NE(touch->shownText().find("[ID: 1]"), std::string::npos);
    std::vector<uint8_t> png;
    std::string err;
    // The picture is saved for looking at by eye. Failing to encode or write it does not fail the
    // test.
    if (RenderDrawListToPng(DrawList::Current(), 720, 1280, Color{0.1f, 0.1f, 0.1f, 1}, png, &err)) {
        if (FILE* f = std::fopen("display_page.png", "wb")) {
            std::fwrite(png.data(), 1, png.size(), f);
            std::fclose(f);
        }
    }
    SetScreenViewport(720, 1280);
}

}  // namespace
}  // namespace shelltest
