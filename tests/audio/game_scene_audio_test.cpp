// The game scene as a player hears it, on the headless clock: the music fades in when the
// scene starts, a landing sounds on the effects channel, the pause holds the music and goes on
// from the same place, and game over stops the music and plays the failure sound. A few
// seconds of the mix are written to game_scene_audio.wav (in the test's build folder) for a
// developer to listen to.
#include <cmath>

#include "audio/AudioFile.h"
#include "audio/AudioSystem.h"
#include "engine/audio/audio.h"
#include "game/GamePause.h"
#include "game/GameSystem.h"
#include "game/HouseController.h"
#include "tests/game/game_fixture.h"

using namespace hs;
using namespace hs::audio;
using namespace hs::game;

namespace {

float Rms(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0.0f;
}

float Peak(const char* group) { return AudioEngine::GroupPeak(AudioMixer::Default().FindGroup(group)); }

class GameSceneAudio : public gametest::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(AudioEngine::SetSampleRate(48000));
        audio = AudioSystem::CreateKeptAcrossLoads();
        ASSERT_NE(audio, nullptr);
    }
    void TearDown() override {
        AudioSystem::RemoveHook();
        GameSceneTest::TearDown();
    }
    AudioSystem* audio = nullptr;
};

TEST_F(GameSceneAudio, AFewSecondsOfPlayAreHeardOnTheRightChannels) {
    AudioEngine::StartCapture();
    Load(Still());
    EXPECT_TRUE(log->Contains("音乐开始: 游戏界面, 淡入 2 秒"));
    EXPECT_TRUE(AudioFile::正在播放音乐(AudioFile::游戏界面));
    StepSeconds(2.5f);
    AudioEngine::ResetMeters();
    ASSERT_TRUE(DropAndLand());
    ASSERT_TRUE(DropAndLand());  // the second one lands on a house: the stacking sound
    StepSeconds(0.2f);
    EXPECT_GT(Peak("SFX"), 0.05f) << "the landing sounded on the effects channel";
    EXPECT_GT(Peak("Music"), 0.05f);
    EXPECT_EQ(Peak("UI"), 0);
    StepSeconds(1);
    const std::vector<float> mix = AudioEngine::TakeCapture();
    const size_t second = 2 * 48000;
    ASSERT_GT(mix.size(), 3 * second);
    EXPECT_LT(Rms(mix, 0, second / 20), Rms(mix, second, 2 * second)) << "the music fades in";
    for (size_t s = 1; s + 1 < mix.size() / second; ++s) EXPECT_GT(Rms(mix, s * second, (s + 1) * second), 0.01f) << s;
    std::string error;
    EXPECT_TRUE(WriteWav(mix, 2, 48000, HS_AUDIO_TEST_OUT "/game_scene_audio.wav", &error)) << error;
}

TEST_F(GameSceneAudio, ThePauseHoldsTheMusicAndGoesOnFromThere) {
    Load(Still());
    StepSeconds(3);
    ASSERT_NE(GamePause::Instance, nullptr);
    GamePause::Instance->Pause();
    const float at = audio->musicSource->time();
    AudioEngine::ResetMeters();
    StepSeconds(1);
    EXPECT_EQ(Peak("Master"), 0) << "a paused game is silent";
    EXPECT_FLOAT_EQ(audio->musicSource->time(), at);
    GamePause::Instance->Resume();
    StepSeconds(0.5f);
    EXPECT_GT(Peak("Music"), 0.05f);
    EXPECT_NEAR(audio->musicSource->time(), at + 0.5f, 0.05f) << "resumed, not restarted";
    EXPECT_FALSE(audio->声音暂停中());
}

TEST_F(GameSceneAudio, GameOverStopsTheMusicAndPlaysTheFailureSound) {
    Load(Still());
    StepSeconds(1);
    ASSERT_TRUE(DropAndLand());
    AudioEngine::ResetMeters();
    GameSystem::Instance->游戏结束("test");
    EXPECT_EQ(audio->CurrentMusic(), nullptr);
    EXPECT_TRUE(log->Contains("停止播放音乐: 游戏界面"));
    EXPECT_TRUE(log->Contains("游戏失败音效: 失败"));
    StepSeconds(0.5f);
    EXPECT_GT(Peak("SFX"), 0.05f);
    EXPECT_EQ(Peak("Music"), 0);
}

TEST_F(GameSceneAudio, LeavingAPausedGameLeavesNoSoundHeld) {
    Load(Still());
    StepSeconds(1);
    GamePause::Instance->Pause();
    // Another scene replaces the game without going through the global object's stops.
    Scenes::Register("AfterGame", [](Scene&) {});
    Scenes::Load("AfterGame");
    Step();
    ASSERT_EQ(GamePause::Instance, nullptr);
    ASSERT_EQ(AudioSystem::Instance, audio);
    EXPECT_FALSE(audio->声音暂停中());
    AudioFile::播放主界面音乐();
    StepSeconds(0.5f);
    EXPECT_TRUE(audio->musicSource->isPlaying());
}

}  // namespace
