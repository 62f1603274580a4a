// The map scene on a headless 1280 × 720 screen, with helpers that inject input the way a
// backend does (one frame per step on the virtual clock).
#pragma once

#include <functional>
#include <memory>

#include "camera/SimpleCameraDrag.h"
#include "camera/SmoothCameraFOVZoom.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/backend.h"
#include "engine/platform/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "scenes/MapScene.h"
#include "shell/Global.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"
#include "tests/testing/game_assets_once.h"
#include "toolkit/WorldUi.h"

namespace maptest {

// Sets up the engine, loads the map scene on a headless backend and advances it frame by frame for
// the camera tests. A test calls Load first, since that creates the backend and fills the pointers
// the other helpers use. Step then carries injected input into one engine frame, and the longer
// runs are built from it. Another Load needs the earlier scene unloaded first.
class MapSceneTest : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hs::Input::Reset();
        hs::Application::ResetState();
        data = std::make_unique<hs::testing::ScopedDataFolder>();
        hs::testing::RegisterGameAssetsOnce();
    }
    // The scene is unloaded while the backend still exists, and the base class goes last. The
    // phone mode, debug outlines and viewport are global, so they are put back for the next test.
    void TearDown() override {
        hs::DebugOverlay::enabled = false;
        hs::Scenes::UnloadAll();
        hs::shell::Global::手机模式 = true;
        hs::Input::Reset();
        backend.reset();
        hs::SetScreenViewport(hs::kDesignWidth, hs::kDesignHeight);
        data.reset();
        EngineTest::TearDown();
    }
    /// Loads the map scene in phone (touch) or computer (mouse) mode and runs a few frames.
    void Load(bool phone, int w = 1280, int h = 720) {
        // The mode is set before the scene is built and run, so its components start in it.
        hs::shell::Global::手机模式 = phone;
        hs::HeadlessOptions o;
        o.width = w;
        o.height = h;
        backend = std::make_unique<hs::HeadlessBackend>(o);
        // A failed ASSERT here leaves only Load, not the test that called it.
        ASSERT_TRUE(backend->Open(nullptr));
        hs::Scenes::Register(hs::scenes::kMapSceneName, [](hs::Scene& s) { hs::scenes::BuildMapScene(s); });
        hs::Scenes::Load(hs::scenes::kMapSceneName);
        Step();
        Step();
        drag = hs::camera::SimpleCameraDrag::Instance;
        ASSERT_NE(drag, nullptr);
        cam = drag->mainCamera.get();
        zoom = cam->sceneObject()->Get<hs::camera::SmoothCameraFOVZoom>();
        follow = cam->sceneObject()->Get<hs::toolkit::BindObj>();
    }
    // Input is injected between BeginFrame and Frame, so the frame that follows already sees it.
    void Step(const std::function<void()>& input = {}, float dt = 1.0f / 60.0f) {
        hs::Input::BeginFrame(dt);
        if (input) input();
        hs::Engine::Frame(dt);
    }
    void StepFrames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Adding a half rounds to the nearest frame, so a product just under a whole number does not
    // lose one: 1.8 s gives 108.
    void StepSeconds(float s) { StepFrames(static_cast<int>(s * 60 + 0.5f)); }
    hs::Vector3 CamPos() const { return cam->transform()->position(); }
    /// The world point under a screen point on the map's plane.
    hs::Vector3 Under(hs::Vector2 screen) const { return drag->获取对应的世界坐标({screen.x, screen.y, 0}); }

    static constexpr hs::Vector2 kCentre{640, 360};
    std::unique_ptr<hs::testing::ScopedDataFolder> data;
    std::unique_ptr<hs::HeadlessBackend> backend;
    // These point into the loaded scene without owning anything, and they dangle once it is
    // unloaded.
    hs::camera::SimpleCameraDrag* drag = nullptr;
    hs::camera::SmoothCameraFOVZoom* zoom = nullptr;
    hs::toolkit::BindObj* follow = nullptr;
    hs::Camera* cam = nullptr;
};

}  // namespace maptest
