// Runs the windowed backend on SDL's dummy video driver (set for every test by CTest), feeding
// it SDL events directly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/sdl_backend.h"
#include "tests/testing/engine_fixture.h"

namespace hs {
namespace {

class SdlBackendTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::ResetState();
        Input::Reset();
        if (!SDL_getenv("SDL_VIDEODRIVER")) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (backend) backend->Close();
        Input::Reset();
        Input::phoneMode = false;
        Application::ResetState();
        SetScreenViewport(kDesignWidth, kDesignHeight);
        Screen::fullScreen = false;
        EngineTest::TearDown();
    }
    void Open(int w, int h) {
        SdlOptions o;
        o.windowWidth = w;
        o.windowHeight = h;
        o.mute = true;
        backend = std::make_unique<SdlBackend>(o);
        std::string error;
        ASSERT_TRUE(backend->Open(&error)) << error;
        backend->BeginFrame();  // drain the window's own start-up events
    }
    static void PushMouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void PushFinger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        SDL_PushEvent(&e);
    }
    static void PushKey(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    std::unique_ptr<SdlBackend> backend;
};

// The game draws on the whole window at any shape (no bars beside a portrait picture), and a
// touch or a click lands where it is drawn, y up, once frames have been drawn too (the renderer
// has had its viewport set for them). The corners are where the interface puts its buttons.
TEST_F(SdlBackendTest, ScreenIsTheWholeWindowAndPointsMapIntoItYUp) {
    struct Case {
        float wx, wy;
        const char* what;
    };
    struct Shape {
        int w, h;
        std::vector<Case> cases;
    };
    const Shape shapes[] = {
        {390,
         844,
         {{195, 286, "the field"},
          {370, 20, "the top right corner (pause)"},
          {20, 20, "the top left corner (return)"},
          {195, 830, "the bottom edge"}}},
        {844,
         390,
         {{421.5f, 195, "the field"}, {830, 12, "the top right corner"}, {12, 195, "the left edge, beside the field"}}},
        {1280, 640, {{470, 1, "near the top"}}},
    };
    for (const Shape& shape : shapes) {
        Open(shape.w, shape.h);
        ASSERT_EQ(Screen::width, shape.w);
        ASSERT_EQ(Screen::height, shape.h);
        EXPECT_EQ(Screen::safeArea, Rect(0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h)));
        for (int frame = 0; frame < 2; ++frame) {
            backend->EndFrame();  // frames drawn (the second looks like the first: not presented)
            for (const Case& c : shape.cases) {
                const Vector2 expected{c.wx, static_cast<float>(shape.h) - c.wy};
                PushFinger(SDL_FINGERDOWN, 5, c.wx / static_cast<float>(shape.w), c.wy / static_cast<float>(shape.h));
                backend->BeginFrame();
                ASSERT_EQ(Input::touchCount(), 1);
                const Vector2 p = Input::touch(0).position;
                EXPECT_NEAR(p.x, expected.x, 0.5f) << shape.w << "x" << shape.h << " touch " << c.what;
                EXPECT_NEAR(p.y, expected.y, 0.5f) << shape.w << "x" << shape.h << " touch " << c.what;
                PushFinger(SDL_FINGERUP, 5, c.wx / static_cast<float>(shape.w), c.wy / static_cast<float>(shape.h));
                backend->BeginFrame();
                PushMouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(c.wx), static_cast<int>(c.wy));
                backend->BeginFrame();
                EXPECT_EQ(Input::pointer(),
                          Vector3(std::floor(c.wx), static_cast<float>(shape.h) - std::floor(c.wy), 0))
                    << shape.w << "x" << shape.h << " click " << c.what;
                PushMouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(c.wx), static_cast<int>(c.wy));
                backend->BeginFrame();
            }
        }
        backend->Close();
    }
}

TEST_F(SdlBackendTest, ATouchIsOneInputNotAlsoAMouseClick) {
    Open(360, 640);
    Input::phoneMode = true;
    PushFinger(SDL_FINGERDOWN, 123456789, 0.5f, 0.5f);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 180, 320, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    backend->BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0).fingerId, 0);  // SDL's large id becomes the first small one
    EXPECT_FALSE(Input::touch(0).fromMouse);
    EXPECT_FALSE(Input::MouseHeld(0));
    // A real touch screen switches the mouse-as-finger mirror off.
    EXPECT_FALSE(Input::mouseAsFinger());
    EXPECT_TRUE(Input::hasTouchScreen);
    PushFinger(SDL_FINGERUP, 123456789, 0.5f, 0.5f);
    PushMouseButton(SDL_MOUSEBUTTONUP, 180, 320, SDL_TOUCH_MOUSEID);
    backend->BeginFrame();
    EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::MouseReleased(0));
}

TEST_F(SdlBackendTest, KeysReachInputAndF11TogglesFullScreen) {
    Open(360, 640);
    PushKey(SDLK_AC_BACK);
    PushKey(SDLK_F11);
    PushKey(SDLK_q);
    backend->BeginFrame();
    EXPECT_TRUE(Input::KeyPressed(Key::Back));
    EXPECT_TRUE(Input::KeyPressed(Key::F11));
    EXPECT_TRUE(Input::KeyPressed(Key::Q));
    EXPECT_TRUE(Screen::fullScreen);
}

TEST_F(SdlBackendTest, CloseButtonAsksToQuitAndFocusIsReported) {
    Open(360, 640);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    backend->BeginFrame();
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlBackendTest, NoTimePassesWhileMinimised) {
    Open(360, 640);
    backend->EndFrame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    SDL_PushEvent(&e);
    std::thread restorer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        SDL_Event r{};
        r.type = SDL_WINDOWEVENT;
        r.window.event = SDL_WINDOWEVENT_RESTORED;
        SDL_PushEvent(&r);
    });
    auto start = std::chrono::steady_clock::now();
    float dt = backend->BeginFrame();
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    restorer.join();
    EXPECT_GE(waited, 0.35);  // the loop slept on the event queue
    EXPECT_EQ(dt, 0.0f);      // and the game is not told about it
    EXPECT_FALSE(Application::isMinimized());
    backend->EndFrame();
    EXPECT_LT(backend->BeginFrame(), 0.2f);
}

TEST(SdlBackendPacing, TheTargetRateCapsFramesWhateverVsyncDoes) {
    struct Case {
        bool vsync;
        int fps, refresh;
        double period;
    };
    const Case cases[] = {
        {true, 30, 60, 1.0 / 30},                               // --fps 30 with vsync on: 30, not the display's 60
        {false, 30, 60, 1.0 / 30},   {true, -1, 60, 1.0 / 75},  // vsync paces; the timer only guards at 1.25 × the rate
        {false, -1, 144, 1.0 / 144}, {false, -1, 0, 1.0 / 60},  // a display that reports no rate
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SdlBackend::FramePeriod(c.vsync, c.fps, c.refresh), c.period)
            << c.vsync << " " << c.fps << " " << c.refresh;
}

TEST(SdlBackendPacing, AStillScreenWaitsForEventsLongerWhenTimeIsStopped) {
    struct Case {
        int unchanged;
        float scale;
        int wait;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0},  {2, 0, 500},  {100, 0, 500},
                          {2, 1, 0}, {29, 1, 0}, {30, 1, 100}, {30, 0.5f, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(SdlBackend::IdleWaitMilliseconds(c.unchanged, c.scale), c.wait) << c.unchanged << " " << c.scale;
}

// Paused with nothing moving: the frames that look the same are not presented, and then the
// loop sleeps until something happens.
TEST_F(SdlBackendTest, APausedStillScreenIsNotRedrawnAndSleepsUntilInput) {
    Open(360, 640);
    backend->EndFrame();
    const int presented = backend->presentedFrames();
    Time::scale = 0;
    for (int i = 0; i < 2; ++i) {
        backend->BeginFrame();
        backend->EndFrame();
    }
    EXPECT_EQ(backend->presentedFrames(), presented);
    std::thread presser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&k);
    });
    // On a busy machine something else (a window event of the driver) may wake the wait before
    // the key arrives: the frames then go on until the key is there, and the whole time still
    // says whether the loop slept on the queue and woke for the key rather than at a timeout.
    auto start = std::chrono::steady_clock::now();
    double waited = 0;
    bool pressed = false;
    while (!pressed && waited < 1.0) {
        backend->BeginFrame();
        pressed = Input::KeyPressed(Key::Escape);
        waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        backend->EndFrame();
    }
    presser.join();
    EXPECT_TRUE(pressed);
    EXPECT_GE(waited, 0.25);  // it slept on the event queue
    EXPECT_LT(waited, 0.49);  // and woke for the key, not at the timeout
    // After input the frames keep coming for a while (what it started may show a frame later).
    start = std::chrono::steady_clock::now();
    backend->BeginFrame();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.2);
    backend->EndFrame();
    // A window that needs its picture again gets it, same picture or not.
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&expose);
    backend->BeginFrame();
    backend->EndFrame();
    EXPECT_EQ(backend->presentedFrames(), presented + 1);
    Time::scale = 1;
}

}  // namespace
}  // namespace hs
