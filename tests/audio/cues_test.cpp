// The sound cues on the game's own audio system (generated clips, the configuration by
// resource path): every cue sounds on its channel, the perfect chimes 1 to 6 exist and 7 does
// not, a missing audio system only warns, and the settings record is applied before the first
// sound whichever of the audio system and the save-slot controller comes first.
#include <functional>

#include "audio/AudioFile.h"
#include "tests/audio/audio_fixture.h"
#include "tests/testing/game_assets_once.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::audio;
using namespace audiotest;

namespace {

// Adds the generated game clips and a saved settings record to the audio fixture, for tests that
// build the audio system the way the program does.
class CuesTest : public AudioSystemTest {
protected:
    void SetUp() override {
        AudioSystemTest::SetUp();
        // The clips have to be registered before an audio system is created, because its
        // configuration finds them by resource path.
        hs::testing::RegisterGameAssetsOnce();
    }
    /// The settings record on disk, as a player's earlier session left it.
    void SaveSettings(int musicVolume, bool musicMuted, bool effectsMuted) {
        SettingData s;
        s.MusicVolume = musicVolume;
        s.音乐静音 = musicMuted;
        s.音效静音 = effectsMuted;
        // Goes into the test's own data folder and must run before Controller(), which loads the
        // records at its activation. A failed assertion leaves only this helper, not the calling
        // test.
        ASSERT_TRUE(s.Save().ok);
    }
};

TEST_F(CuesTest, EveryCueSoundsOnItsChannel) {
    AudioSystem* a = AudioSystem::CreateKeptAcrossLoads();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(log->Count(LogLevel::Warning), 0) << "every configuration clip exists";
    const ::AudioConfig& c = a->AudioConfig;
    for (auto* clip : {&c.按钮点击UI, &c.开始游戏UI, &c.登录界面bgm, &c.主界面bgm, &c.游戏界面bgm, &c.房子落地sfx,
                       &c.游戏胜利sfx, &c.游戏失败sfx})
        EXPECT_TRUE(*clip);

    enum Where { kMusic, kSfx, kUi };
    struct Cue {
        const char* name;
        std::function<void()> play;
        Where where;
    };
    // The chimes are wrapped in lambdas because a default argument is not part of a function's
    // type; the call without a number stands for chime 1.
    const Cue cues[] = {
        {"播放登录界面音乐", AudioFile::播放登录界面音乐, kMusic},
        {"播放主界面音乐", AudioFile::播放主界面音乐, kMusic},
        {"播放游戏界面音乐", AudioFile::播放游戏界面音乐, kMusic},
        {"房子堆叠音效", AudioFile::房子堆叠音效, kSfx},
        {"完美落地音效(1)", [] { AudioFile::完美落地音效(); }, kSfx},
        {"完美落地音效(2)", [] { AudioFile::完美落地音效(2); }, kSfx},
        {"完美落地音效(3)", [] { AudioFile::完美落地音效(3); }, kSfx},
        {"完美落地音效(4)", [] { AudioFile::完美落地音效(4); }, kSfx},
        {"完美落地音效(5)", [] { AudioFile::完美落地音效(5); }, kSfx},
        {"完美落地音效(6)", [] { AudioFile::完美落地音效(6); }, kSfx},
        {"游戏胜利音效", AudioFile::游戏胜利音效, kSfx},
        {"游戏失败音效", AudioFile::游戏失败音效, kSfx},
        {"点击游戏开始", AudioFile::点击游戏开始, kUi},
        {"鼠标点击音效", AudioFile::鼠标点击音效, kUi},
        {"鼠标悬停音效", AudioFile::鼠标悬停音效, kUi},
    };
    for (const Cue& cue : cues) {
        SCOPED_TRACE(cue.name);
        // Silences the previous cue so that the meters show only the next one. This call covers
        // music and effects, so the interface channel is stopped separately.
        AudioFile::停止音乐音效();
        a->StopUI();
        AudioEngine::ResetMeters();
        cue.play();
        // Long enough for music as well: a quarter of its two-second fade-in has passed, which is
        // well above the 0.01 threshold.
        Seconds(0.5f);  // the headless clock renders what the frames play
        const float music = AudioEngine::GroupPeak(Group("Music"));
        const float sfx = AudioEngine::GroupPeak(Group("SFX"));
        const float ui = AudioEngine::GroupPeak(Group("UI"));
        // Each comparison works both ways: the cue's own channel must sound and the other two must
        // stay silent.
        EXPECT_EQ(music > 0.01f, cue.where == kMusic) << music;
        EXPECT_EQ(sfx > 0.01f, cue.where == kSfx) << sfx;
        EXPECT_EQ(ui > 0.01f, cue.where == kUi) << ui;
    }
    // Every warning has to be a stop message. Each round stops effects and interface once, so the
    // effects count is doubled to cover both, and any excess would be a clip not found.
    EXPECT_EQ(log->Count(LogLevel::Warning),
              Count(LogLevel::Warning, "停止播放音乐: ") + Count(LogLevel::Warning, "停止播放音乐: 登录界面") +
                  Count(LogLevel::Warning, "停止播放音乐: 主界面") +
                  Count(LogLevel::Warning, "停止播放音乐: 游戏界面") + 2 * Count(LogLevel::Warning, "停止播放所有音效"))
        << "no clip was missing";
    EXPECT_EQ(Count(LogLevel::Info, "游戏失败音效: 失败"), 1);
}

TEST_F(CuesTest, MusicCuesFadeInLoopAndKnowWhatPlays) {
    AudioSystem* a = AudioSystem::CreateKeptAcrossLoads();
    EXPECT_FALSE(AudioFile::正在播放音乐(AudioFile::游戏界面)) << "no clip set";
    AudioFile::播放游戏界面音乐();
    EXPECT_TRUE(AudioFile::正在播放音乐(AudioFile::游戏界面));
    EXPECT_FALSE(AudioFile::正在播放音乐(AudioFile::登录界面)) << "py1 is another name";
    // The clip's whole name has to match; a part of it is not enough.
    EXPECT_FALSE(AudioFile::正在播放音乐("游戏"));
    EXPECT_TRUE(a->musicSource->loop());
    EXPECT_EQ(a->musicSource->volume(), 0);
    EXPECT_EQ(Count(LogLevel::Info, "音乐开始: 游戏界面, 淡入 2 秒"), 1);
    Seconds(1);
    AudioFile::播放游戏界面音乐();  // again: left alone
    // A restarted cue would be back at volume 0 and time 0; instead the first fade is at half way.
    EXPECT_NEAR(a->musicSource->volume(), 0.5f, 0.02f);
    EXPECT_GT(a->musicSource->time(), 0.9f);
    AudioFile::停止音乐();
    EXPECT_FALSE(AudioFile::正在播放音乐(AudioFile::游戏界面));
}

TEST_F(CuesTest, APerfectChimeThatDoesNotExistPlaysNothing) {
    AudioFile::完美落地音效(7);  // no audio system yet
    EXPECT_EQ(Count(LogLevel::Warning, "AudioFile: 没有音频系统 (AudioSystem), 音效不播放"), 1);
    AudioSystem::CreateKeptAcrossLoads();
    // The number is built into the clip's name and looked up like any other, so one without a clip
    // ends in the usual warning and no voice.
    AudioFile::完美落地音效(7);
    EXPECT_EQ(AudioEngine::VoiceCount(), 0);
    EXPECT_EQ(Count(LogLevel::Warning, "SFX音效未找到: Audios/SFX/完美_7"), 1);
    AudioFile::完美落地音效(0);
    AudioFile::完美落地音效(-1);
    EXPECT_EQ(AudioEngine::VoiceCount(), 0);
}

TEST_F(CuesTest, WithoutAnAudioSystemCuesOnlyWarnOnce) {
    AudioFile::播放游戏界面音乐();
    AudioFile::房子堆叠音效();
    AudioFile::鼠标悬停音效();
    AudioFile::停止音乐音效();
    AudioFile::暂停游戏声音();
    EXPECT_FALSE(AudioFile::正在播放音乐(AudioFile::游戏界面));
    EXPECT_EQ(AudioFile::AudioConfig(), nullptr);
    // One warning for all the calls together: the first cue reports the missing system, and the
    // later cues, stops and queries stay quiet.
    EXPECT_EQ(log->Count(LogLevel::Warning), 1);
    EXPECT_EQ(AudioEngine::VoiceCount(), 0);
}

TEST_F(CuesTest, TheSettingsRecordIsAppliedBeforeTheFirstSound) {
    SaveSettings(50, true, true);
    // The program's order: the audio system, then the controller, whose records load at once.
    AudioSystem* a = AudioSystem::CreateKeptAcrossLoads();
    // Loading the records applies them to the audio system that already exists. After
    // CreateKeptAcrossLoads no separate InstallHook call is needed.
    Controller();
    float db = 0;
    ASSERT_TRUE(AudioMixer::Default().GetDecibels("Music", db));
    EXPECT_NEAR(db, -6.02f, 0.01f);
    EXPECT_TRUE(a->静音_音乐 && a->musicSource->mute());
    EXPECT_TRUE(a->静音_音效 && a->sfxSource->mute() && a->UISource->mute());
    EXPECT_EQ(Count(LogLevel::Info, "设置系统音量"), 1);
    AudioFile::播放游戏界面音乐();
    AudioFile::鼠标点击音效();
    // Covers the whole fade-in, so a silent Master comes from the mutes and not from music that
    // has yet to rise.
    Seconds(2);
    EXPECT_EQ(AudioEngine::GroupPeak(Group("Master")), 0) << "muted by the record from the start";
}

TEST_F(CuesTest, TheSettingsRecordIsAppliedAlsoWhenTheControllerCameFirst) {
    SaveSettings(1, true, false);
    Controller();
    // The load is already over, so the new system has to fetch the record itself. One percent
    // gives −40 dB, and the two mutes are taken separately.
    AudioSystem* a = AudioSystem::CreateKeptAcrossLoads();
    float db = 0;
    ASSERT_TRUE(AudioMixer::Default().GetDecibels("Music", db));
    EXPECT_NEAR(db, -40, 0.01f);
    EXPECT_TRUE(a->musicSource->mute());
    EXPECT_FALSE(a->sfxSource->mute());
}

TEST_F(CuesTest, TheHookWithoutAnAudioSystemWarns) {
    AudioSystem::InstallHook();
    // The load triggers the hook with no audio system to receive the values, which has to end in
    // one warning.
    Controller();
    EXPECT_EQ(Count(LogLevel::Warning, "AudioSystem: 没有音频系统, 音量与静音未应用 (先创建 AudioSystem)"), 1);
}

}  // namespace
