// Helpers for the audio suites: simple clips whose rendered output is easy to measure.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/testing/engine_fixture.h"

namespace hs::testing {

/// A mono clip holding `value` for `frames` frames.
inline std::shared_ptr<AudioClip> ConstantClip(float value, int frames, int rate = 48000, const char* name = "dc") {
    return std::make_shared<AudioClip>(name, 1, rate, std::vector<float>(static_cast<size_t>(frames), value));
}

/// Frames (stereo pairs) of `block` whose left sample is not silent.
inline int SoundingFrames(const std::vector<float>& block) {
    int n = 0;
    for (size_t i = 0; i < block.size(); i += 2) n += std::fabs(block[i]) > 1e-6f ? 1 : 0;
    return n;
}

inline float Peak(const std::vector<float>& block) {
    float m = 0;
    for (float x : block) m = std::max(m, std::fabs(x));
    return m;
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(AudioEngine::SetSampleRate(48000));
    }
    /// A source on a fresh active object, not routed through the mixer.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip = nullptr, const char* name = "src") {
        auto* s = SceneObject::Create(name)->Add<AudioSource>();
        s->set_clip(std::move(clip));
        return s;
    }
};

}  // namespace hs::testing
