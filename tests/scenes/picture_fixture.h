// The fixture of the toolkit's picture tests: the game's pictures, a fresh data folder with the
// save-slot controller, a headless screen of a chosen size, and the folder the pictures go to
// ($HS_UI_SHOTS when set, else one inside the data folder).
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/backend.h"
#include "engine/platform/headless_backend.h"
#include "persistence/PlayersDataController.h"
#include "shell/Global.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"
#include "tests/testing/game_assets_once.h"

namespace uitest {

/// The two screens every picture is taken on.
struct Shape {
    const char* name;
    int w, h;
};
inline constexpr Shape kShapes[] = {{"portrait", 720, 1280}, {"landscape", 1280, 720}};

class PictureTest : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        hs::Input::Reset();
        hs::Application::ResetState();
        data = std::make_unique<hs::testing::ScopedDataFolder>();
        hs::persistence::PlayersDataController::CreateKeptAcrossLoads();
        hs::testing::RegisterGameAssetsOnce();
        const char* env = std::getenv("HS_UI_SHOTS");
        dir = env && *env ? std::filesystem::path(env) : data->path() / "shots";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        hs::Scenes::UnloadAll();
        data.reset();
        hs::Input::Reset();
        hs::shell::Global::手机模式 = true;
        hs::SetScreenViewport(hs::kDesignWidth, hs::kDesignHeight);
        EngineTest::TearDown();
    }
    /// A headless screen of w × h pixels that draws the frames a test saves.
    ::testing::AssertionResult OpenScreen(int w, int h) {
        hs::HeadlessOptions o;
        o.width = w;
        o.height = h;
        backend = std::make_unique<hs::HeadlessBackend>(o);
        if (!backend->Open(nullptr))
            return ::testing::AssertionFailure() << "cannot open a " << w << "x" << h << " screen";
        return ::testing::AssertionSuccess();
    }
    /// Runs n frames of 1/60 s.
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            hs::Input::BeginFrame(1 / 60.f);
            hs::Engine::Frame(1 / 60.f);
        }
    }
    /// Draws the frame and saves it as dir/name.png, checking that a real picture was written.
    void Save(const std::string& name) {
        hs::Engine::Redraw();
        std::string error;
        const auto path = dir / (name + ".png");
        ASSERT_TRUE(backend->SaveFrame(path.string(), &error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 1000u) << path;
    }
    std::unique_ptr<hs::testing::ScopedDataFolder> data;
    std::unique_ptr<hs::HeadlessBackend> backend;
    std::filesystem::path dir;
};

}  // namespace uitest
