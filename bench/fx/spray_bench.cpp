// Cost of a particle spray that keeps 500 particles alive: one frame's update (ageing, moving,
// removing the dead, births) and building its batch (the mesh the draw pass projects), then a
// whole headless frame with the draw pass into the draw list. Each run checks its workload: a
// run in which fewer than 500 particles were alive after any frame is an error, and the program
// then exits with a failure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/core.h"
#include "engine/core/screen.h"
#include "engine/fx/spray.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

using namespace hs;

namespace {

constexpr int kLive = 500;
constexpr float kDt = 1.0f / 60.0f;
bool g_failed = false;

void Fail(benchmark::State& state, const std::string& why) {
    std::fprintf(stderr, "bench_fx: %s\n", why.c_str());
    state.SkipWithError(why.c_str());
    g_failed = true;
}

// A fountain of soft dots on a world canvas under an orthographic camera, as the game's effects
// sit: births far faster than deaths, so the cap holds exactly kLive alive after every frame.
Spray* MakeFountain() {
    Engine::Reset();
    Log::ClearSinks();
    Screen::SetSize(720, 1280);
    auto* camGo = SceneObject::Create("MainCamera");
    auto* cam = camGo->Add<Camera>();
    cam->orthographic = true;
    cam->orthoSize = 4;
    camGo->transform()->set_position({0, 0, -10});
    auto* world = SceneObject::Create("World");
    auto* canvas = world->Add<Canvas>();
    canvas->set_mode(CanvasMode::World);
    canvas->camera = hs::Ref(cam);
    world->transform()->set_position({0, 0, 0});
    world->transform()->set_localScale({1 / 320.f, 1 / 320.f, 1 / 320.f});
    auto* go = SceneObject::Create("Fountain", world->transform());
    go->transform()->set_localRotation(Quaternion::FromEuler(0, 0, 10));
    auto* spray = go->Add<Spray>();
    SprayDef& d = spray->def;
    d.rate = 3000;
    d.maxParticles = kLive;
    d.lifetime = {0.6f, 1.4f};
    d.speed = {200, 600};
    d.spread = 120;
    d.gravity = {0, -900};
    d.damping = 0.5f;
    d.area = {80, 20};
    d.startSize = {10, 24};
    d.endSize = {2, 6};
    d.startColor = {1, 0.9f, 0.6f, 1};
    d.endColor = {1, 0.5f, 0.2f, 0};
    d.colorCurve = Ease::OutQuad;
    d.spin = {-180, 180};
    d.seed = 7;
    spray->sprite = Spray::Dot();
    spray->Play();
    for (int i = 0; i < 120; ++i) spray->Advance(kDt);  // two seconds: every life has turned over
    return spray;
}

void BM_SprayUpdateAndBatch(benchmark::State& state) {
    Spray* spray = MakeFountain();
    UiMesh mesh;
    int fewest = spray->liveCount();
    size_t vertices = 0;
    for (auto _ : state) {
        spray->Advance(kDt);
        mesh.Clear();
        spray->Populate(mesh, Color::white());
        fewest = std::min(fewest, spray->liveCount());
        vertices = mesh.parts.empty() ? 0 : mesh.parts[0].vertices.size();
        benchmark::DoNotOptimize(mesh.parts.data());
    }
    state.counters["live"] = fewest;
    state.counters["vertices"] = static_cast<double>(vertices);
    if (fewest < kLive)
        Fail(state, "only " + std::to_string(fewest) + " particles alive, not " + std::to_string(kLive));
    else if (mesh.parts.size() != 1 || vertices != 4u * kLive)
        Fail(state, "the batch is not one part of 4 vertices a particle");
    Engine::Reset();
}
BENCHMARK(BM_SprayUpdateAndBatch)->Unit(benchmark::kMicrosecond);

// The same through a whole frame: the spray's OnFrame, the interface draw pass projecting its
// mesh under the camera, and the one batch it adds to the draw list.
void BM_SprayWholeFrame(benchmark::State& state) {
    Spray* spray = MakeFountain();
    int fewest = spray->liveCount();
    size_t batches = 0, quads = 0;
    for (auto _ : state) {
        DrawList::Current().Clear();
        Engine::Frame(kDt);
        fewest = std::min(fewest, spray->liveCount());
        batches = DrawList::Current().batches().size();
        quads = DrawList::Current().QuadCount();
    }
    state.counters["live"] = fewest;
    state.counters["batches"] = static_cast<double>(batches);
    state.counters["quads"] = static_cast<double>(quads);
    if (fewest < kLive)
        Fail(state, "only " + std::to_string(fewest) + " particles alive, not " + std::to_string(kLive));
    else if (batches != 1 || quads < static_cast<size_t>(kLive) * 9 / 10)
        Fail(state, "drew " + std::to_string(quads) + " quads in " + std::to_string(batches) + " batches");
    Engine::Reset();
}
BENCHMARK(BM_SprayWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Our own main, so that a failed workload check fails the program, not only its line.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
