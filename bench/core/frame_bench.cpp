// Cost of one engine frame on the headless virtual clock with many live behaviours: every
// iteration is one Engine::Frame of 1/60 s (with its fixed steps), so the reported time is the
// per-frame cost of walking the live-component registry and calling each OnFrame.
#include <benchmark/benchmark.h>

#include "engine/core/core.h"

namespace {

class Ticker : public hs::Component {
public:
    void OnFrame() override { value += hs::Time::delta; }
    float value = 0;
};

// objects x componentsPerObject behaviours; the frame is warmed up so OnStart has run for all.
void BuildAndRun(benchmark::State& state, int objects, int perObject) {
    hs::Engine::Reset();
    hs::Log::ClearSinks();
    for (int i = 0; i < objects; ++i) {
        hs::SceneObject* go = hs::SceneObject::Create("ticker");
        for (int k = 0; k < perObject; ++k) go->Add<Ticker>();
    }
    hs::Engine::Frame(1.0f / 60.0f);
    for (auto _ : state) hs::Engine::Frame(1.0f / 60.0f);
    state.counters["components"] = static_cast<double>(hs::Engine::ComponentCount());
    state.SetItemsProcessed(state.iterations() * objects * perObject);
    hs::Engine::Reset();
}

void BM_Frame_10000Objects_OneUpdateEach(benchmark::State& state) { BuildAndRun(state, 10000, 1); }
void BM_Frame_100Objects_100UpdatesEach(benchmark::State& state) { BuildAndRun(state, 100, 100); }

}  // namespace

BENCHMARK(BM_Frame_10000Objects_OneUpdateEach)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_100Objects_100UpdatesEach)->Unit(benchmark::kMicrosecond);
