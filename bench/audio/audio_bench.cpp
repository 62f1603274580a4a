// Cost of the software mixer per device block (the audio thread's whole job) and of
// synthesising the game's sounds at start-up.
#include <benchmark/benchmark.h>

#include "assets/sounds.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"

namespace {

// One 1024-frame block at 48 kHz with N looping voices of a 22.05 kHz clip (resampled), routed
// through a mixer group: a 21 ms budget on the audio thread.
void BM_RenderBlock(benchmark::State& state) {
    hs::Engine::Reset();
    hs::AudioEngine::SetSampleRate(48000);
    auto clip = std::make_shared<hs::AudioClip>("tone", 1, 22050, std::vector<float>(22050 * 4, 0.25f));
    for (int i = 0; i < state.range(0); ++i) {
        auto* src = hs::SceneObject::Create("src")->Add<hs::AudioSource>();
        src->set_group(hs::AudioMixer::Default().FindGroup("SFX"));
        src->set_pitch(1.1f);
        src->set_loop(true);
        src->set_clip(clip);
        src->Play();
    }
    std::vector<float> out(1024 * 2);
    for (auto _ : state) {
        hs::AudioEngine::RenderOutput(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024 * state.range(0));
    hs::Engine::Reset();
}
BENCHMARK(BM_RenderBlock)->Arg(1)->Arg(4)->Arg(16)->Arg(64);

void BM_GenerateGameSounds(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hs::assets::GenerateGameSounds());
}
BENCHMARK(BM_GenerateGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace
