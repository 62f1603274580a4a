// The housestack program: parse flags, open a backend, set the game up, run the loop.
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/game_entry.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/sdl_backend.h"
#include "persistence/SaveFailures.h"
#include "persistence/XOREncryptor.h"

using namespace hs::persistence;

namespace {

int Run(int argc, char** argv) {
    using namespace hs;
    app::AppOptions options = app::ParseOptions(argc, argv);
    if (options.version) {
        std::printf("housestack %s\n", Application::version().c_str());
        return 0;
    }
    // A replay that cannot be read, or a record file that cannot be written, is known now.
    if (int status = app::PrepareGameOptions(options); status != 0) return status;
    if (!options.xorFile.empty()) {
        // The same operation scrambles and restores; the file is replaced whole or not at all.
        const FileResult r = XOREncryptor::Run(options.xorFile, options.xorFile, XOREncryptor::Mode::Whole);
        if (!r) {
            std::fprintf(stderr, "housestack: --xor-file: %s\n", r.error.c_str());
            return 1;
        }
        std::printf("housestack: %s scrambled with the XOR key (the same command restores it)\n",
                    options.xorFile.c_str());
        return 0;
    }
    if (options.logLevel == "warning") Log::SetMinimumLevel(LogLevel::Warning);
    else if (options.logLevel == "error") Log::SetMinimumLevel(LogLevel::Error);
    if (!options.dataDir.empty()) Application::SetPersistentDataFolder(options.dataDir);
    if (options.hasSeed) {
        Random::Seed(options.seed);
        FreshRandom::SetSeed(options.seed);
    }
    if (options.fps > 0) Application::SetTargetFps(options.fps);
    // Ctrl-C or a kill ends the frame loop instead of the process: the summary and the
    // screenshot still come out, and the status says which signal it was.
    Application::CatchStopSignals();

    // Before the window: the scene is checked without opening one, and the pictures the first
    // scene shows are painted while the window opens.
    std::string scene = options.scene.empty() ? app::DefaultScene() : options.scene;
    app::SetupGame(options);
    if (!Scenes::Has(scene)) {
        std::string names;
        for (const std::string& n : Scenes::Names()) names += (names.empty() ? "" : ", ") + n;
        std::fprintf(stderr, "housestack: no scene named '%s'; the scenes are: %s\n", scene.c_str(), names.c_str());
        Engine::Reset();  // the objects SetupGame made (the save-slot controller) go too
        return 2;
    }

    std::unique_ptr<Backend> backend;
    if (options.headless) {
        HeadlessOptions h;
        h.safeAreaTop = options.safeAreaTop;
        h.safeAreaBottom = options.safeAreaBottom;
        h.screenshotPath = options.screenshot;
        h.screenshotFrame = options.frames > 0 ? options.frames : 0;
        if (options.fps > 0) h.frameTime = 1.0f / static_cast<float>(options.fps);
        if (options.windowWidth > 0) {
            h.width = options.windowWidth;
            h.height = options.windowHeight;
        }
        backend = std::make_unique<HeadlessBackend>(h);
    } else {
        SdlOptions s;
        s.windowWidth = options.windowWidth;
        s.windowHeight = options.windowHeight;
        s.fullscreen = options.fullscreen;
        s.mute = options.mute;
        s.safeAreaTop = options.safeAreaTop;
        s.safeAreaBottom = options.safeAreaBottom;
        backend = std::make_unique<SdlBackend>(s);
    }
    std::string error;
    if (!backend->Open(&error)) {
        std::fprintf(stderr, "housestack: %s\n", error.c_str());
        Engine::Reset();
        return 2;
    }
    Scenes::Load(scene);

    LoopOptions loop;
    loop.maxFrames = options.frames;
    const int ran = RunMainLoop(*backend, loop);
    const int signal = Application::stopSignal();
    app::LoopEnd end = signal != 0                    ? app::LoopEnd::Interrupted
        : options.frames > 0 && ran >= options.frames ? app::LoopEnd::Frames
                                                      : app::LoopEnd::Quit;

    // Close first: a headless run saves its screenshot of the last frame here.
    bool closed = backend->Close();
    int code = app::FinishGame(options, end);
    if (!closed) {
        std::fprintf(stderr, "housestack: %s\n", backend->lastError().c_str());
        if (code == 0) code = 1;
    }
    // A script reads a headless run by its status: saves that did not reach the disk fail it. (In
    // a window the player was told with a toast and played on.)
    if (options.headless && SaveFailures::Count() > 0) {
        std::fprintf(stderr, "housestack: %d save%s failed; the first: %s\n", SaveFailures::Count(),
                     SaveFailures::Count() == 1 ? "" : "s", SaveFailures::First().c_str());
        if (code == 0) code = 1;
    }
    if (signal != 0) {
        std::fprintf(stderr, "housestack: stopped by %s after %d frames\n", signal == SIGINT ? "SIGINT" : "SIGTERM",
                     ran);
        // The shell's convention for a program ended by a signal: 128 + its number.
        code = 128 + signal;
    }
    // Scenes, routines and tweens go while everything they may reach still exists.
    Engine::Reset();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever the engine did not catch ends here as one line and a failing status.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "housestack: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "housestack: stopped by an unknown error\n");
    }
    return 1;
}
