// Helpers for the audio-system suites: an audio system built by hand on the game's mixer with
// constant clips (each clip its own level, so a rendered block tells which one sounded), the
// save-slot controller for the settings record, and meters read after rendering.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "persistence/PlayersDataController.h"
#include "persistence/Settings.h"
#include "tests/testing/data_folder.h"
#include "tests/testing/engine_fixture.h"

namespace audiotest {

/// A mono clip holding `level` for `seconds` at 48 kHz.
inline std::shared_ptr<hs::AudioClip> Clip(const std::string& name, float level, float seconds = 10) {
    return std::make_shared<hs::AudioClip>(name, 1, 48000,
                                           std::vector<float>(static_cast<size_t>(seconds * 48000), level));
}

inline hs::AudioMixerGroup* Group(const char* name) { return hs::AudioMixer::Default().FindGroup(name); }

class AudioSystemTest : public hs::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(hs::AudioEngine::SetSampleRate(48000));
        data = std::make_unique<hs::testing::ScopedDataFolder>();
    }
    void TearDown() override {
        hs::Scenes::UnloadAll();
        hs::audio::AudioSystem::RemoveHook();
        data.reset();
        EngineTest::TearDown();
    }

    /// An audio system with its three channels on the game's mixer, `music` and `sfx` as its
    /// clip lists, and no configuration clips.
    hs::audio::AudioSystem* Make(std::vector<std::shared_ptr<hs::AudioClip>> music,
                                 std::vector<std::shared_ptr<hs::AudioClip>> sfx, const char* name = "AudioSystem") {
        hs::SceneObject* go = hs::SceneObject::Create(name);
        auto channel = [go](const char* group) {
            auto* s = hs::SceneObject::Create(group, go->transform())->Add<hs::AudioSource>();
            s->autoPlay = false;
            s->set_group(Group(group));
            return s;
        };
        hs::AudioSource* m = channel("Music");
        hs::AudioSource* e = channel("SFX");
        hs::AudioSource* u = channel("UI");
        return go->Add<hs::audio::AudioSystem>([&](hs::audio::AudioSystem& a) {
            a.mixer = &hs::AudioMixer::Default();
            a.musicSource = hs::Ref(m);
            a.sfxSource = hs::Ref(e);
            a.UISource = hs::Ref(u);
            a.musicClips = music;
            a.sfxClips = sfx;
        });
    }
    /// The usual lists: music m1 (level 0.5) and m2 (0.25); effects yx1 (0.4) and hit (0.2).
    hs::audio::AudioSystem* MakeDefault() {
        m1 = Clip("m1", 0.5f);
        m2 = Clip("m2", 0.25f);
        yx1 = Clip("yx1", 0.4f, 1);
        hit = Clip("hit", 0.2f, 1);
        return Make({m1, m2}, {yx1, hit});
    }
    /// The save-slot controller as the program makes it (records loaded at its activation).
    hs::persistence::PlayersDataController* Controller() {
        return hs::persistence::PlayersDataController::Instance
            ? hs::persistence::PlayersDataController::Instance
            : hs::persistence::PlayersDataController::CreateKeptAcrossLoads();
    }

    /// Renders `frames` of the mix by hand (the headless clock off keeps frames from rendering
    /// in between) and returns the peak of each group over them.
    struct Levels {
        float master, music, sfx, ui;
    };
    Levels Render(int frames = 480) {
        hs::AudioEngine::ResetMeters();
        lastBlock = hs::AudioEngine::Render(frames);
        return {hs::AudioEngine::GroupPeak(Group("Master")), hs::AudioEngine::GroupPeak(Group("Music")),
                hs::AudioEngine::GroupPeak(Group("SFX")), hs::AudioEngine::GroupPeak(Group("UI"))};
    }
    int Count(hs::LogLevel level, const std::string& text) const {
        int n = 0;
        for (auto& e : log->entries) n += e.type == level && e.message == text;
        return n;
    }

    std::unique_ptr<hs::testing::ScopedDataFolder> data;
    std::shared_ptr<hs::AudioClip> m1, m2, yx1, hit;
    std::vector<float> lastBlock;
};

}  // namespace audiotest
