/*
 * Plays short main loops without a window and checks what the game sees in each frame: time,
 * input, scheduled actions, quitting and drawing. RunRecorded is the common path: it loads a scene
 * with one TouchRecorder, opens the backend, lets RunMainLoop play a fixed number of frames and
 * returns one string per frame. Small fake backends feed odd frame times straight to the loop.
 * Time, input, application and screen state is static and outlives a test, so the fixtures reset
 * it on both sides of each one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/sdl_backend.h"
#include "engine/render/draw_list.h"
#include "tests/testing/engine_fixture.h"

namespace hs {
namespace {

// Writes what it sees each frame: "f<frame>:<touches>" with B/M/S/E/C phases.
class TouchRecorder : public Component {
public:
    std::vector<std::string>* out = nullptr;
    void OnFrame() override {
        std::string s = std::to_string(Time::frame) + ":";
        // The phase's integer value picks the letter, so the string must keep the order of the
        // TouchPhase values.
        for (auto& t : Input::touches()) s += "BMSEC"[static_cast<int>(t.phase)];
        if (Input::MouseReleased(0)) s += "u";
        out->push_back(s);
    }
};

class LoopTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::ResetState();
        Input::Reset();
    }
    void TearDown() override {
        Application::ResetState();
        Input::Reset();
        SetScreenViewport(kDesignWidth, kDesignHeight);
        EngineTest::TearDown();
    }
    // The component writes into the local `seen`, so the scene must not run another frame after
    // this returns. The backend stays open for the caller to close. A run that ends early fails
    // the frame count here, so a test that quits calls RunMainLoop itself.
    std::vector<std::string> RunRecorded(HeadlessBackend& backend, int frames) {
        std::vector<std::string> seen;
        Scenes::Register("loop_test",
                         [&](Scene& s) { SceneObject::CreateIn(s, "rec")->Add<TouchRecorder>()->out = &seen; });
        Scenes::Load("loop_test");
        EXPECT_TRUE(backend.Open(nullptr));
        EXPECT_EQ(RunMainLoop(backend, {frames}), frames);
        return seen;
    }
};

// With a first frame of zero length, 21 frames add up to 20 × 0.05 = 1.0 s.
TEST_F(LoopTest, HeadlessClockAdvancesByTheFixedFrameTime) {
    HeadlessOptions o;
    o.frameTime = 0.05f;
    HeadlessBackend backend(o);
    RunRecorded(backend, 21);
    EXPECT_EQ(backend.frame(), 21);
    EXPECT_NEAR(backend.clock(), 1.0, 1e-6);
    EXPECT_NEAR(Time::now, 1.0f, 1e-4f);  // the first frame takes no time
}

TEST_F(LoopTest, ScriptedTapReachesTheGameAsBeganThenEnded) {
    HeadlessBackend backend;
    backend.Tap({100, 200}, /*atSeconds=*/2.0 / 60.0);
    backend.Click({5, 5}, 4.0 / 60.0);  // frame 5 is the one starting at 4/60 s
    auto seen = RunRecorded(backend, 7);
    // Frame 3 starts at 2/60 s, so the tap begins there and ends one frame later. The click's
    // press in frame 5 leaves no mark because the recorder notes only mouse releases; its "u"
    // follows in frame 6.
    EXPECT_EQ(seen, (std::vector<std::string>{"1:", "2:", "3:B", "4:E", "5:", "6:u", "7:"}));
}

TEST_F(LoopTest, FrameCallbackAndScheduleAtFrameRunBeforeTheFrame) {
    HeadlessBackend backend;
    std::vector<std::string> order;
    backend.ScheduleAtFrame(2, [&] { order.push_back("at2"); });
    backend.SetFrameCallback([&](int f) {
        order.push_back("cb" + std::to_string(f));
        if (f == 1) backend.ScheduleAtFrame(1, [&] { order.push_back("late"); });  // past: next frame
    });
    RunRecorded(backend, 3);
    // Actions due in a frame run before that frame's callback. "late" is asked for during frame
    // 1's callback, when that frame's actions have already run, so it joins frame 2 behind "at2".
    EXPECT_EQ(order, (std::vector<std::string>{"cb1", "at2", "late", "cb2", "cb3"}));
}

TEST_F(LoopTest, QuitStopsTheLoopAfterTheCurrentFrame) {
    HeadlessBackend backend;
    backend.ScheduleAtFrame(4, [] { Application::Quit(); });
    EXPECT_TRUE(backend.Open(nullptr));
    // The action runs ahead of frame 4, so only three frames count as played. No frame count is
    // given: the quit is what ends this loop.
    EXPECT_EQ(RunMainLoop(backend, {}), 3);
}

// A backend that reports a long stall, as after a breakpoint or a blocked disk.
class StallBackend : public Backend {
public:
    bool Open(std::string*) override { return true; }
    float BeginFrame() override { return 5.0f; }
    void EndFrame() override {}
    const char* name() const override { return "stall"; }
};

TEST_F(LoopTest, AStallAdvancesAtMostAThirdOfASecond) {
    StallBackend backend;
    RunMainLoop(backend, {2});
    EXPECT_NEAR(Time::realDelta, 1.0f / 3.0f, 1e-6f);
    // Both 5 s frames are cut to 1/3 s, giving 2/3 s. The first one counts too: the zero-length
    // first frame belongs to the headless clock, not to the loop.
    EXPECT_NEAR(Time::now, 2.0f / 3.0f, 1e-5f);
}

// A backend whose clock misbehaves: NaN, then infinity, then a normal frame.
class BrokenClockBackend : public Backend {
public:
    // Lives on between RunMainLoop calls, so the second call in the test below gets the third
    // time, 0.25.
    int n = 0;
    bool Open(std::string*) override { return true; }
    float BeginFrame() override {
        const float times[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.25f};
        return times[n++ % 3];
    }
    void EndFrame() override {}
    const char* name() const override { return "broken clock"; }
};

TEST_F(LoopTest, ANonFiniteFrameTimeFromTheBackendCountsAsZero) {
    BrokenClockBackend backend;
    RunMainLoop(backend, {2});
    // One NaN added to a running clock would stay in it for good. Infinity also counts as zero
    // here, not as a stall cut to 1/3 s.
    EXPECT_EQ(Time::now, 0.0);
    EXPECT_EQ(Time::wallClock, 0.0);
    RunMainLoop(backend, {1});
    EXPECT_DOUBLE_EQ(Time::now, 0.25);
}

// What each draw phase saw: the frame number, or "close" for the one after the loop.
class HeadlessDrawing : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("hs_loop_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // The hook can run with drawing unwanted, so it records only the phases where a picture is
        // asked for. It holds `this` and must be removed before the fixture goes.
        Engine::AddHook(Phase::Draw, "loop_test", [this] {
            if (DrawList::wanted()) drawn.push_back(Engine::InFrame() ? std::to_string(Time::frame) : "close");
        });
    }
    void TearDown() override {
        Engine::RemoveHook(Phase::Draw, "loop_test");
        std::filesystem::remove_all(dir);
        LoopTest::TearDown();
    }
    static bool IsPng(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        char sig[8] = {};
        in.read(sig, 8);
        // A file shorter than eight bytes leaves the stream failed, so it is rejected before the
        // signature is compared.
        return in && std::string(sig, 8) == "\x89PNG\r\n\x1a\n";
    }
    std::filesystem::path dir;
    std::vector<std::string> drawn;
};

TEST_F(HeadlessDrawing, OnlyTheFrameToSaveIsDrawn) {
    HeadlessOptions o;
    o.screenshotPath = (dir / "third.png").string();
    o.screenshotFrame = 3;
    HeadlessBackend backend(o);
    RunRecorded(backend, 5);
    EXPECT_EQ(drawn, std::vector<std::string>{"3"});
    EXPECT_TRUE(backend.Close()) << backend.lastError();
    EXPECT_EQ(drawn, std::vector<std::string>{"3"});
    EXPECT_TRUE(IsPng(dir / "third.png"));
    EXPECT_TRUE(DrawList::wanted()) << "drawing is back on for whatever runs next";
}

TEST_F(HeadlessDrawing, TheLastFrameIsDrawnWhenItIsSaved) {
    HeadlessOptions o;
    o.screenshotPath = (dir / "last.png").string();
    HeadlessBackend backend(o);
    RunRecorded(backend, 4);
    EXPECT_TRUE(drawn.empty());
    EXPECT_TRUE(backend.Close()) << backend.lastError();
    // Without a screenshotFrame the frame to save is known only once the loop has ended, so Close
    // draws it, outside any frame.
    EXPECT_EQ(drawn, std::vector<std::string>{"close"});
    EXPECT_TRUE(IsPng(dir / "last.png"));
}

TEST_F(HeadlessDrawing, WithoutAScreenshotNothingIsDrawn) {
    HeadlessBackend backend;
    RunRecorded(backend, 3);
    EXPECT_TRUE(backend.Close());
    EXPECT_TRUE(drawn.empty());
}

TEST_F(HeadlessDrawing, AScreenshotThatCannotBeSavedStopsOpen) {
    HeadlessOptions o;
    o.screenshotPath = (dir / "nowhere" / "x.png").string();
    HeadlessBackend backend(o);
    std::string error;
    // The missing folder is reported before any frame runs, so a long run cannot end without its
    // picture.
    EXPECT_FALSE(backend.Open(&error));
    EXPECT_EQ(error,
              "cannot save the screenshot to " + o.screenshotPath + ": the folder " + (dir / "nowhere").string() +
                  " does not exist");
}

TEST_F(LoopTest, SafeAreaBandsShrinkTheSafeRectFromTopAndBottom) {
    HeadlessOptions o;
    o.safeAreaTop = 100;
    o.safeAreaBottom = 30;
    HeadlessBackend backend(o);
    ASSERT_TRUE(backend.Open(nullptr));
    EXPECT_EQ(Screen::width, 720);
    EXPECT_EQ(Screen::height, 1280);
    // y points up, so the bottom band moves the origin to 30 and the height is 1280 - 100 - 30 =
    // 1150.
    EXPECT_EQ(Screen::safeArea, Rect(0, 30, 720, 1150));
    int v = Screen::version;
    SetScreenViewport(720, 1280, 5000, 5000);  // clamped: never negative
    EXPECT_EQ(Screen::safeArea, Rect(0, 0, 720, 0));
    EXPECT_GT(Screen::version, v);
    // A phone on its side: its rounded corners and notch take bands at the left and right.
    SetScreenViewport(2532, 1170, 0, 63, 141, 141);
    // The bands are given as top, bottom, left, right: 2532 - 141 - 141 = 2250 wide and 1170 - 63
    // = 1107 high, starting at (141, 63).
    EXPECT_EQ(Screen::safeArea, Rect(141, 63, 2250, 1107));
    SetScreenViewport(100, 50, 0, 0, 80, 80);  // clamped as well
    // The left band keeps its 80 and the right one gets only the 20 that remain, so the width is 0
    // rather than -60.
    EXPECT_EQ(Screen::safeArea, Rect(80, 0, 0, 50));
}

TEST(SdlBackendLayout, AWindowStartsPortraitAtNineTenthsOfTheDisplayHeight) {
    int w = 0, h = 0;
    SdlBackend::StartSize(1920, 1040, w, h);
    // 1040 × 0.9 = 936, and 936 × 9/16 = 526.5, which is cut down to 526.
    EXPECT_EQ(h, 936);
    EXPECT_EQ(w, 526);
}

}  // namespace
}  // namespace hs
