// The audio system on the engine mixer: decibels from the settings record, the status texts,
// mutes, music with its fade-in, stops and fades, effects and interface sounds by name, the
// duplicate-name rule and the game's pause. Levels are read from rendered blocks.
#include <cmath>

#include "audio/SoundSourceEx.h"
#include "tests/audio/audio_fixture.h"

using namespace hs;
using namespace hs::persistence;
using namespace hs::audio;
using namespace audiotest;

namespace {

// Init writes 20·log10(percent/100) to each exposed mixer parameter, so 1 gives −40 dB and 100
// gives 0 dB. Zero has no logarithm and is expected at the −80 dB floor.
TEST_F(AudioSystemTest, SettingsPercentagesBecomeDecibelsAndGroupPercent) {
    AudioSystem* a = MakeDefault();
    Controller();
    struct Case {
        int percent;
        float decibels;
        int groupPercent;
    };
    // 50 % is −6.02 dB, whose gain 0.49999… truncates to 49.
    for (const Case& c : {Case{0, -80, 0}, Case{1, -40, 1}, Case{50, -6.0206f, 49}, Case{100, 0, 100}}) {
        SCOPED_TRACE(c.percent);
        SettingData& s = PlayersDataController::Instance->SettingData;
        s.MainVolume = s.MusicVolume = s.SFXVolume = s.UIVolume = c.percent;
        a->Init();
        for (const char* p : {"Master", "Music", "SFX", "UI"}) {
            // Starts at 1, a value no case expects, so a parameter that was never written cannot
            // pass by chance.
            float db = 1;
            ASSERT_TRUE(AudioMixer::Default().GetDecibels(p, db)) << p;
            EXPECT_NEAR(db, c.decibels, 1e-3) << p;
        }
        // The way back, from decibels to a whole percentage. Master is at 50 % too, yet the result
        // is 49 and not about 25, so this is the group's own volume without its parent's.
        EXPECT_EQ(SoundSourceEx::GetMixerGroupVolume(a->musicSource.get()), c.groupPercent);
        EXPECT_EQ(SoundSourceEx::GetMixerGroupVolume(a->UISource.get()), c.groupPercent);
    }
    // One line for each of the four Init calls; creating the controller without InstallHook adds
    // none.
    EXPECT_EQ(Count(LogLevel::Info, "设置系统音量"), 4);
}

TEST_F(AudioSystemTest, GroupVolumesMultiplyIntoWhatIsHeard) {
    AudioSystem* a = MakeDefault();
    AudioEngine::SetHeadlessClock(false);
    // A fade time of 0 starts the clip at full source volume, so the first block already shows its
    // level of 0.5.
    a->PlayMusic(m1, true, 0);
    EXPECT_NEAR(Render().music, 0.5f, 1e-4);
    a->SetMusicVolume(0.5f);
    EXPECT_NEAR(Render().music, 0.25f, 1e-4);
    a->SetMasterVolume(0.5f);
    const Levels l = Render();
    // Only Master changed since the last block, yet the Music peak halves as well (0.5 × 0.5 × 0.5
    // = 0.125): a group's meter is read with its parent's gain included.
    EXPECT_NEAR(l.music, 0.125f, 1e-4);
    EXPECT_NEAR(l.master, 0.125f, 1e-4);
    EXPECT_EQ(l.sfx, 0);
    a->SetMasterVolume(0);
    // The comparison is exact. A plain −80 dB gain of 0.0001 would still leave a small signal, so
    // the floor has to count as true silence.
    EXPECT_EQ(Render().master, 0) << "0 is −80 dB, silence";
}

TEST_F(AudioSystemTest, StatusNamesAndGroupVolumeOfOddSources) {
    AudioSystem* a = MakeDefault();
    // The number in a status text is the group's volume: 0.1 is −20 dB, which reads back as 10.
    a->SetSFXVolume(0.1f);
    EXPECT_EQ(SoundSourceEx::GetStatusName(a->sfxSource.get()), "SFX_10") << "no clip: two parts";
    a->PlayMusic(m1, true, 0);
    EXPECT_EQ(SoundSourceEx::GetStatusName(a->musicSource.get()), "Music_100_m1");

    EXPECT_EQ(SoundSourceEx::GetMixerGroupVolume(nullptr), 0);
    auto* loose = SceneObject::Create("loose")->Add<AudioSource>();
    EXPECT_EQ(SoundSourceEx::GetMixerGroupVolume(loose), 0) << "no group";
    AudioMixer other("Other");
    // The volume is looked up through the exposed parameter that bears the group's name, so a
    // group without one reads as 0 even though it exists.
    loose->set_group(other.AddGroup("Unexposed"));
    EXPECT_EQ(SoundSourceEx::GetMixerGroupVolume(loose), 0) << "a group not exposed under its name";

    // ShowData renames the channel objects to their status texts during a frame, so one frame has
    // to run before the names can be read.
    a->ShowData = true;
    Frames(1);
    EXPECT_EQ(a->musicSource->sceneObject()->name(), "Music_100_m1");
    EXPECT_EQ(a->UISource->sceneObject()->name(), "UI_100");
}

TEST_F(AudioSystemTest, MutesToggleOrSetAndSilenceTheirChannels) {
    AudioSystem* a = MakeDefault();
    AudioEngine::SetHeadlessClock(false);

    // Without an argument the call flips the current state; with one it sets that state, however
    // often it is repeated.
    a->音乐静音();
    EXPECT_TRUE(a->静音_音乐 && a->musicSource->mute());
    a->音乐静音();
    EXPECT_FALSE(a->静音_音乐 || a->musicSource->mute()) << "two toggles return to the first state";
    a->音乐静音(true);
    a->音乐静音(true);
    EXPECT_TRUE(a->静音_音乐 && a->musicSource->mute()) << "setting twice stays";

    a->音效静音(true);
    EXPECT_TRUE(a->sfxSource->mute() && a->UISource->mute()) << "effects and interface together";
    // All three sounds start while their channels are muted, which shows that a mute neither
    // refuses nor ends playback.
    a->PlayMusic(m1, true, 0);
    a->PlaySFX("hit");
    a->PlayUI("yx1");
    Levels l = Render();
    EXPECT_EQ(l.master, 0);
    EXPECT_TRUE(a->musicSource->isPlaying() && a->sfxSource->isPlaying()) << "muted channels play on in silence";
    // Mutes act on the sources. The volumes held by the mixer stay as they were, so unmuting needs
    // nothing restored.
    EXPECT_NEAR(AudioMixer::Default().master()->linearGain(), 1, 1e-6) << "mutes leave the mixer alone";

    a->音效静音(false);
    a->全部静音(false);  // only the music was muted
    EXPECT_FALSE(a->静音 || a->静音_音乐 || a->静音_音效);
    // No sound is started again here: hit and yx1 last one second and only 10 ms of them has been
    // rendered, so the same voices become audible.
    l = Render();
    EXPECT_GT(l.music, 0);
    EXPECT_GT(l.sfx, 0);
    EXPECT_GT(l.ui, 0);

    a->全部静音();
    EXPECT_TRUE(a->静音 && a->musicSource->mute() && a->sfxSource->mute() && a->UISource->mute());
    a->全部静音();
    EXPECT_FALSE(a->静音 || a->musicSource->mute() || a->UISource->mute());
}

TEST_F(AudioSystemTest, TheChannelsFollowWhatChangesInTheSettingsAndOnlyThat) {
    AudioSystem* a = MakeDefault();
    // The hook has to be in place before the controller is created, because the records load at
    // its activation and that load is what runs Init.
    AudioSystem::InstallHook();
    Controller();
    a->全部静音(true);  // the audio system's own mute, not the record's
    // The record's own mutes are off, so applying the whole record on every save would lift the
    // mute set above. Only fields that changed may reach the channels.
    ASSERT_TRUE(Settings::ChangeAndSave([](SettingData& d) { d.最高记录 = 3; }));
    EXPECT_TRUE(a->musicSource->mute() && a->sfxSource->mute()) << "a change of the best height keeps it";

    a->全部静音(false);
    ASSERT_TRUE(Settings::ChangeAndSave([](SettingData& d) {
        d.音乐静音 = true;
        d.MusicVolume = 50;
    }));
    EXPECT_TRUE(a->静音_音乐 && a->musicSource->mute());
    EXPECT_FALSE(a->sfxSource->mute());
    float db = 0;
    ASSERT_TRUE(AudioMixer::Default().GetDecibels("Music", db));
    EXPECT_NEAR(db, -6.0206f, 1e-3);
    // The record's own operation on the live record goes the same way.
    ASSERT_TRUE(PlayersDataController::Instance->SettingData.数据改变存档([](SettingData& d) { d.音效静音 = true; }));
    EXPECT_TRUE(a->sfxSource->mute() && a->UISource->mute());
    EXPECT_EQ(Count(LogLevel::Info, "设置系统音量"), 1) << "Init ran once, for the load; changes apply quietly";
}

TEST_F(AudioSystemTest, MusicLoopsAndFadesInFromSilenceOverTwoSeconds) {
    AudioSystem* a = MakeDefault();
    a->PlayMusic("m1");
    EXPECT_EQ(Count(LogLevel::Warning, "播放音乐: m1"), 1);
    EXPECT_EQ(a->CurrentMusic(), m1);
    EXPECT_TRUE(a->musicSource->loop());
    // The zero is written by PlayMusic itself, before any frame runs, so no block can sound at the
    // old volume.
    EXPECT_EQ(a->musicSource->volume(), 0) << "from silence";
    Seconds(1);
    // The fade is linear: 1 of 2 seconds gives 0.5. The tolerance leaves room for the frame step.
    EXPECT_NEAR(a->musicSource->volume(), 0.5f, 0.02f);
    Seconds(1.5f);
    const float end = a->musicSource->volume();
    EXPECT_GT(end, 0.98f);
    Seconds(0.5f);
    EXPECT_EQ(a->musicSource->volume(), end) << "the fade has ended";

    a->PlayMusic(m2, false, 0);
    EXPECT_FALSE(a->musicSource->loop());
    EXPECT_EQ(a->musicSource->volume(), end) << "no fade time: no volume written";
}

TEST_F(AudioSystemTest, TheSameMusicAgainIsLeftAloneAnotherCutsTheOld) {
    AudioSystem* a = MakeDefault();
    a->PlayMusic("m1");
    Seconds(3);
    const float volume = a->musicSource->volume();
    const float at = a->musicSource->time();
    ASSERT_GT(at, 2.5f);
    // The clip is already playing, so the whole request is dropped, including its different loop
    // flag and fade time.
    a->PlayMusic("m1", false, 5);
    Frames(1);
    EXPECT_GT(a->musicSource->time(), at) << "no restart";
    EXPECT_TRUE(a->musicSource->loop());
    EXPECT_EQ(a->musicSource->volume(), volume) << "no fade";
    EXPECT_EQ(Count(LogLevel::Info, "音乐开始: m1, 淡入 2 秒"), 1);

    AudioEngine::SetHeadlessClock(false);
    a->PlayMusic("m2");
    EXPECT_EQ(a->CurrentMusic(), m2);
    EXPECT_LT(a->musicSource->time(), 0.01f);
    EXPECT_EQ(Render().music, 0) << "the new music starts from silence, the old is gone at once";
    // With the headless clock off these frames move the fade but render nothing, so after 1 of 2
    // seconds the next block holds 0.25 × 0.5 = 0.125.
    Seconds(1);
    EXPECT_NEAR(Render().music, 0.25f * 0.5f, 0.01f) << "only m2 (level 0.25) sounds, at half way";
}

TEST_F(AudioSystemTest, StopMusicLeavesFullVolumeAndNoClip) {
    AudioSystem* a = MakeDefault();
    a->StopMusic();
    EXPECT_EQ(Count(LogLevel::Warning, "停止播放音乐: "), 1) << "no clip: nothing after the colon";
    a->PlayMusic("m1");
    Seconds(0.5f);
    a->StopMusic();
    EXPECT_EQ(Count(LogLevel::Warning, "停止播放音乐: m1"), 1);
    EXPECT_FALSE(a->musicSource->isPlaying());
    EXPECT_EQ(a->musicSource->clip(), nullptr);
    // The stop came a quarter of the way into the fade-in. Volume has to return to 1 because a
    // later start without a fade writes no volume and would stay quiet.
    EXPECT_EQ(a->musicSource->volume(), 1);
    // Longer than the 1.5 seconds the fade-in had left, so a fade still running would show up as a
    // changed volume.
    Seconds(2);
    EXPECT_EQ(a->musicSource->volume(), 1) << "the interrupted fade-in writes no more";
}

TEST_F(AudioSystemTest, TimedStopsFadeOutAndTheNewestRequestWins) {
    AudioSystem* a = MakeDefault();
    a->PlayMusic(m1, true, 0);
    a->StopMusic(1);
    Seconds(0.5f);
    EXPECT_NEAR(a->musicSource->volume(), 0.5f, 0.02f);
    EXPECT_TRUE(a->musicSource->isPlaying());
    Seconds(0.6f);
    EXPECT_FALSE(a->musicSource->isPlaying());
    EXPECT_EQ(a->musicSource->volume(), 1);

    // Music asked for while a fade-out runs is not stopped when that fade-out would have ended.
    a->PlayMusic(m1, true, 0);
    // A timed stop keeps the clip playing until its fade ends, so a newer request can arrive in
    // between and must cancel the pending stop.
    a->StopMusic(1);
    Seconds(0.5f);
    a->PlayMusic("m2", true, 1);
    Seconds(2);
    EXPECT_TRUE(a->musicSource->isPlaying());
    EXPECT_EQ(a->CurrentMusic(), m2);
    EXPECT_GT(a->musicSource->volume(), 0.95f);

    // The same music asked for while it fades out stays: no restart, back up to full volume.
    a->PlayMusic(m1, true, 0);
    Seconds(1);
    const float at = a->musicSource->time();
    a->StopMusic(1);
    Seconds(0.5f);
    // Normally the same music is left alone, but here a fade-out is running: the stop is cancelled
    // and the volume climbs again while the clip plays on.
    a->PlayMusic("m1", true, 1);
    Seconds(2);
    EXPECT_TRUE(a->musicSource->isPlaying());
    EXPECT_EQ(a->CurrentMusic(), m1);
    // With `at` near 1, playing on for 0.5 + 2 seconds gives about 3.5, while a restart at the
    // second request would give only about 2.
    EXPECT_GT(a->musicSource->time(), at + 2) << "no restart";
    EXPECT_EQ(a->musicSource->volume(), 1);

    // Effects and interface sounds: stopped at the end, at the level from before the fade.
    a->sfxSource->set_volume(0.8f);
    a->PlaySFX("hit");
    a->StopSFX(0.5f);
    Seconds(0.25f);
    EXPECT_NEAR(a->sfxSource->volume(), 0.4f, 0.02f);
    Seconds(0.3f);
    EXPECT_FALSE(a->sfxSource->isPlaying());
    EXPECT_NEAR(a->sfxSource->volume(), 0.8f, 1e-6);
    EXPECT_EQ(Count(LogLevel::Warning, "停止播放所有音效"), 1);
    a->PlayUI("yx1");
    a->StopUI();
    EXPECT_FALSE(a->UISource->isPlaying());
    EXPECT_EQ(Count(LogLevel::Warning, "停止播放所有UI音效"), 1);
}

TEST_F(AudioSystemTest, EffectsAndInterfaceSoundsByNameOnTheirChannels) {
    AudioSystem* a = MakeDefault();
    AudioEngine::SetHeadlessClock(false);
    a->PlaySFX("hit", 0.5f);
    Levels l = Render();
    EXPECT_NEAR(l.sfx, 0.1f, 1e-4) << "0.2 at volume scale 0.5";
    EXPECT_EQ(l.ui, 0);
    a->StopSFX();

    a->PlayUI("yx1");  // an effect clip, played on the interface channel
    l = Render();
    EXPECT_NEAR(l.ui, 0.4f, 1e-4);
    EXPECT_EQ(l.sfx, 0);

    // Pitch 2 is set on the source, which all effects share. The next call uses the default pitch
    // and has to put it back to 1.
    a->PlaySFX("hit", 1, 2);
    a->PlaySFX(hit);
    EXPECT_EQ(a->sfxSource->pitch(), 1) << "each sound sets the channel's pitch";

    // Names are looked up per list: music only among the music clips, the other three calls only
    // among the effects. Each way of playing has its own warning text.
    a->PlayMusic("yx1");
    a->PlaySFX("m1");
    a->PlayUI("m1");
    a->PlaySFXAtPosition("m1", {});
    EXPECT_EQ(Count(LogLevel::Warning, "音乐剪辑未找到: yx1"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "SFX音效未找到: m1"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "UI音效未找到: m1"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "音效剪辑未找到: m1"), 1);

    // A sound at a world point belongs to no channel: the effects mute does not reach it.
    a->StopSFX();
    a->StopUI();
    a->音效静音(true);
    a->PlaySFXAtPosition("hit", {1, 2, 0}, 0.5f);
    l = Render();
    EXPECT_EQ(l.master, 0) << "not through the mixer";
    // The sound is missing from the Master meter but present in the finished block, at 0.2 × 0.5 =
    // 0.1.
    EXPECT_NEAR(lastBlock[0], 0.1f, 1e-4);
}

TEST_F(AudioSystemTest, AMissingClipOrChannelPlaysNothingWithAWarning) {
    AudioSystem* a = MakeDefault();
    // The typed empty pointer selects the overload that takes a clip, not the one that takes a
    // name.
    a->PlayMusic(std::shared_ptr<AudioClip>());
    a->PlaySFX(std::shared_ptr<AudioClip>());
    a->PlayUI(std::shared_ptr<AudioClip>());
    EXPECT_EQ(AudioEngine::VoiceCount(), 0);
    EXPECT_GE(log->Count(LogLevel::Warning), 3);
    a->sfxSource = nullptr;
    a->PlaySFX("hit");
    EXPECT_EQ(AudioEngine::VoiceCount(), 0);
}

TEST_F(AudioSystemTest, DuplicateNamesStopRegistrationWithAnError) {
    allowErrors = true;
    {
        // Music is registered before effects, and the first duplicate ends registration
        // altogether. That leaves only the first m1 usable, although yx1 itself is unique.
        AudioSystem* a = Make({Clip("m1", 0.5f), Clip("m1", 0.1f), Clip("m3", 0.3f)}, {Clip("yx1", 0.4f)});
        EXPECT_EQ(log->Count(LogLevel::Error), 1);
        a->PlayMusic("m3");
        a->PlayUI("yx1");
        EXPECT_EQ(Count(LogLevel::Warning, "音乐剪辑未找到: m3"), 1) << "clips after the duplicate";
        EXPECT_EQ(Count(LogLevel::Warning, "UI音效未找到: yx1"), 1) << "the whole effect list";
        a->PlayMusic("m1", true, 0);
        EXPECT_EQ(a->CurrentMusic()->samples()[0], 0.5f) << "the first of the two stays";
        // The first system has to be gone before the next is made, or the new one would find an
        // instance and destroy itself.
        Destroy(a->sceneObject());
        Frames(1);
    }
    // Here the duplicate is in the second list, so all music is registered already, and of the
    // effects only those before the repeated name.
    AudioSystem* b = Make({Clip("m1", 0.5f)}, {Clip("a", 0.1f), Clip("a", 0.1f), Clip("b", 0.1f)});
    EXPECT_EQ(log->Count(LogLevel::Error), 2);
    log->Clear();
    b->PlaySFX("a");
    b->PlaySFX("b");
    b->PlayMusic("m1");
    EXPECT_EQ(Count(LogLevel::Warning, "SFX音效未找到: a"), 0);
    EXPECT_EQ(Count(LogLevel::Warning, "SFX音效未找到: b"), 1);
    EXPECT_EQ(Count(LogLevel::Warning, "音乐剪辑未找到: m1"), 0);
}

TEST_F(AudioSystemTest, ASecondAudioSystemDestroysItself) {
    AudioSystem* first = MakeDefault();
    AudioSystem* second = Make({}, {}, "Second");
    EXPECT_EQ(AudioSystem::Instance, first);
    EXPECT_EQ(Count(LogLevel::Warning, "发现重复的单例 AudioSystem，已自动销毁"), 1);
    // The duplicate is destroyed with the frame, not inside Make, so its object can still be
    // referenced here; the Ref turns empty once it is gone.
    Ref<SceneObject> gone(second->sceneObject());
    Frames(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(AudioSystem::Instance, first);
}

TEST_F(AudioSystemTest, PauseHoldsMusicAndEffectsAndGoesOnFromTheSamePlace) {
    AudioSystem* a = MakeDefault();
    a->PlayMusic(m1, true, 0);
    Seconds(1);
    a->PlaySFX(hit);
    a->暂停声音(true);
    EXPECT_TRUE(a->声音暂停中());
    const float at = a->musicSource->time();
    // The headless clock is still on, so music that was not held would move on by a second here.
    Seconds(1);
    EXPECT_FLOAT_EQ(a->musicSource->time(), at) << "held, not running on";
    AudioEngine::SetHeadlessClock(false);
    a->PlayUI("yx1");
    Levels l = Render();
    EXPECT_EQ(l.music, 0);
    EXPECT_EQ(l.sfx, 0);
    EXPECT_GT(l.ui, 0) << "the pause view's buttons still click";

    a->PlayMusic(m1);  // the held music counts as playing: left alone
    EXPECT_FLOAT_EQ(a->musicSource->time(), at);
    a->暂停声音(false);
    l = Render();
    EXPECT_GT(l.music, 0);
    EXPECT_GT(l.sfx, 0) << "the held effect goes on";
    // One block of 480 frames at 48 kHz is 0.01 seconds, the only progress allowed since the
    // pause.
    EXPECT_NEAR(a->musicSource->time(), at + 0.01f, 1e-3) << "not restarted";
    EXPECT_EQ(Count(LogLevel::Info, "暂停音乐与音效"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "继续音乐与音效"), 1);
}

TEST_F(AudioSystemTest, MusicStartedOrStoppedDuringAPause) {
    AudioSystem* a = MakeDefault();
    a->暂停声音(true);
    a->PlayMusic("m1");
    EXPECT_FALSE(a->musicSource->isPlaying()) << "waits for the end of the pause";
    // Longer than the two-second fade, so a fade that ran on during the pause would be finished by
    // now.
    Seconds(3);
    EXPECT_EQ(a->musicSource->volume(), 0) << "the fade-in waits too";
    a->暂停声音(false);
    Seconds(1);
    EXPECT_TRUE(a->musicSource->isPlaying());
    EXPECT_NEAR(a->musicSource->volume(), 0.5f, 0.02f);

    // A stop while paused (a scene change) ends the hold of that channel.
    a->暂停声音(true);
    // Stopping both held channels ends the pause without a call to 暂停声音(false), so sounds started
    // afterwards play at once.
    a->StopMusic();
    a->StopSFX();
    a->PlayMusic(m2, true, 0);
    a->PlaySFX(hit);
    EXPECT_TRUE(a->musicSource->isPlaying());
    EXPECT_TRUE(a->sfxSource->isPlaying());
    EXPECT_FALSE(a->声音暂停中());
}

}  // namespace
