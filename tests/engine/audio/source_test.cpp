// AudioSource playback through the software mixer, measured on rendered blocks.
#include <cmath>
#include <numeric>

#include "tests/engine/audio/audio_test_util.h"

using namespace hs;
using hs::testing::AudioTest;
using hs::testing::ConstantClip;
using hs::testing::Peak;
using hs::testing::SoundingFrames;

namespace {

class Source : public AudioTest {};

TEST_F(Source, MutedSourceRendersSilenceButKeepsTime) {
    auto* src = MakeSource(ConstantClip(0.5f, 48000));
    src->set_mute(true);
    src->Play();
    // 4800 frames at the 48000 Hz output rate are the 0.1 s that the clock is expected to show,
    // although nothing was heard.
    EXPECT_EQ(Peak(AudioEngine::Render(4800)), 0);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.1f, 1e-4f);
    src->set_mute(false);  // unmuting mid-way is heard at once, at the same place
    EXPECT_NEAR(Peak(AudioEngine::Render(480)), 0.5f, 1e-6f);
}

TEST_F(Source, PitchAndClipRateSetHowLongAClipLasts) {
    struct Case {
        float pitch;
        int clipRate;
        int clipFrames;
        int expectedFrames;
    } cases[] = {
        {1, 48000, 4800, 4800},    {2, 48000, 4800, 2400},  // pitch 2 halves the duration
        {0.5f, 48000, 4800, 9600}, {1, 24000, 2400, 4800},  // a 0.1 s clip at half the output rate still lasts 0.1 s
        {1, 22050, 2205, 4800},    {2, 24000, 2400, 2400},
    };
    // The expected length is clipFrames * 48000 / (clipRate * pitch). For 2205 frames at 22050 Hz
    // and pitch 1 that gives 4800; for 2400 frames at 24000 Hz and pitch 2 it gives 2400.
    for (auto c : cases) {
        auto* src = MakeSource(ConstantClip(0.5f, c.clipFrames, c.clipRate));
        src->set_pitch(c.pitch);
        src->Play();
        // The block is more than twice as long as the longest case, 9600 frames, so the clip has
        // to end inside it.
        auto block = AudioEngine::Render(20000);
        EXPECT_NEAR(SoundingFrames(block), c.expectedFrames, 1)
            << "pitch " << c.pitch << ", clip " << c.clipFrames << " frames at " << c.clipRate << " Hz";
        EXPECT_FALSE(src->isPlaying()) << "a non-looping clip ends";
        DestroyNow(src->sceneObject());
    }
}

TEST_F(Source, LinearResamplingInterpolatesBetweenFrames) {
    // A ramp at 24 kHz played at 48 kHz: every second output frame lies halfway between two.
    std::vector<float> ramp = {0.0f, 0.2f, 0.4f, 0.6f};
    // At half the output rate each output frame advances 0.5 clip frames. Six frames therefore
    // read positions 0 to 2.5, the last one midway between 0.4 and 0.6, and stop short of the
    // clip's end.
    auto* src = MakeSource(std::make_shared<AudioClip>("ramp", 1, 24000, ramp));
    src->Play();
    auto block = AudioEngine::Render(6);
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    // Rendered blocks are interleaved stereo, so index 2 * f is the left side of frame f.
    for (int f = 0; f < 6; ++f) EXPECT_NEAR(block[2 * f], expected[f], 1e-5f) << "frame " << f;
}

TEST_F(Source, StereoClipKeepsItsSides) {
    // The samples alternate left and right, which makes this a clip of two frames. Opposite signs
    // and different sizes would expose swapped or mixed sides.
    auto* src = MakeSource(std::make_shared<AudioClip>("lr", 2, 48000, std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f}));
    src->Play();
    auto block = AudioEngine::Render(2);
    EXPECT_FLOAT_EQ(block[0], 0.25f);
    EXPECT_FLOAT_EQ(block[1], -0.5f);
}

TEST_F(Source, OneShotOverlapsWhatPlaysAndIsScaled) {
    auto* src = MakeSource(ConstantClip(0.2f, 48000));
    src->set_volume(0.5f);
    src->Play();
    // The second argument scales this one-shot alone, on top of the source's volume. The next call
    // leaves it out and plays at full scale.
    src->PlayOnce(ConstantClip(0.4f, 480), 0.5f);
    src->PlayOnce(ConstantClip(0.4f, 960));
    auto block = AudioEngine::Render(1440);
    // 0.5 * (0.2 + 0.4 * 0.5 + 0.4) while all three sound, then the shorter one-shot ends.
    EXPECT_NEAR(block[2 * 100], 0.5f * (0.2f + 0.2f + 0.4f), 1e-5f);
    // Frame 700 lies past the 480-frame one-shot but inside the 960-frame one, which leaves 0.5 *
    // 0.6 = 0.3. Frame 1200 lies past both.
    EXPECT_NEAR(block[2 * 700], 0.5f * (0.2f + 0.4f), 1e-5f);
    EXPECT_NEAR(block[2 * 1200], 0.5f * 0.2f, 1e-5f) << "the clip Play started goes on alone";
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(Source, VolumeAndPitchChangesReachSoundsAlreadyPlaying) {
    // The source has no clip of its own: PlayOnce brings one along and does not need it.
    auto* src = MakeSource();
    src->PlayOnce(ConstantClip(0.5f, 4800));
    AudioEngine::Render(1200);
    // Both setters are called while the one-shot is 1200 frames in. The very next frame must
    // already be at 0.5 * 0.5 = 0.25, so the new volume applies at once and is not faded in.
    src->set_volume(0.5f);
    src->set_pitch(2);
    auto rest = AudioEngine::Render(4800);
    EXPECT_NEAR(rest[0], 0.25f, 1e-6f);
    EXPECT_NEAR(SoundingFrames(rest), (4800 - 1200) / 2, 1) << "the remaining 3600 frames at double speed";
}

TEST_F(Source, LoopingClipWrapsUntilLoopIsTurnedOff) {
    auto* src = MakeSource(ConstantClip(0.5f, 1000));
    src->set_loop(true);
    src->Play();
    // 5500 frames are five full passes of 1000 and half of a sixth. A count equal to the block
    // length means that no wrap leaves a silent frame.
    EXPECT_EQ(SoundingFrames(AudioEngine::Render(5500)), 5500);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 500.0f / 48000, 1e-5f) << "time wraps with the loop";
    src->set_loop(false);
    // The clip stood at frame 500 of its pass when looping was turned off, so 500 frames remain
    // out of the 5000 rendered.
    EXPECT_EQ(SoundingFrames(AudioEngine::Render(5000)), 500) << "the current pass finishes, then it ends";
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(Source, StopPauseAndPlayControlEverythingOnTheSource) {
    auto* src = MakeSource(ConstantClip(0.5f, 48000));
    src->Play();
    src->PlayOnce(ConstantClip(0.25f, 48000));
    AudioEngine::Render(480);

    // Both sounds are 480 frames in, which is 0.01 s. The silent block rendered during the pause
    // must not move that position.
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(Peak(AudioEngine::Render(480)), 0);
    src->Resume();
    EXPECT_NEAR(src->time(), 0.01f, 1e-5f) << "a pause holds the place";
    // 0.5 from the clip and 0.25 from the one-shot: Resume brings back both, not just what Play
    // started.
    EXPECT_NEAR(AudioEngine::Render(1)[0], 0.75f, 1e-6f);

    src->Play();  // restarts the clip; the one-shot goes on
    EXPECT_NEAR(src->time(), 0, 1e-6f);
    // Play replaces the voice it started earlier, so there are two voices here and not three.
    EXPECT_EQ(AudioEngine::VoiceCount(), 2);

    src->Stop();
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(AudioEngine::VoiceCount(), 0) << "Stop ends the one-shots too";
    EXPECT_EQ(Peak(AudioEngine::Render(480)), 0);
}

TEST_F(Source, AnotherClipStopsWhatPlayStarted) {
    auto* src = MakeSource(ConstantClip(0.5f, 48000));
    src->Play();
    // Changing the clip ends the running voice but starts nothing. After the next Play the level
    // is 0.3 alone; a leftover voice would raise it to 0.8.
    src->set_clip(ConstantClip(0.3f, 48000));
    EXPECT_FALSE(src->isPlaying());
    src->Play();
    EXPECT_NEAR(AudioEngine::Render(1)[0], 0.3f, 1e-6f);
}

TEST_F(Source, SeekingMovesThePlayPosition) {
    auto* src = MakeSource(ConstantClip(0.5f, 4800));
    src->Play();
    // 0.075 s is frame 3600 of 4800, which leaves 1200 to be heard.
    src->set_time(0.075f);
    EXPECT_NEAR(SoundingFrames(AudioEngine::Render(4800)), 1200, 1);
}

TEST_F(Source, DestroyedOrDeactivatedSourcesFallSilent) {
    auto* a = MakeSource(ConstantClip(0.5f, 48000), "a");
    auto* b = MakeSource(ConstantClip(0.25f, 48000), "b");
    a->Play();
    b->Play();
    // Deactivation silences the source at once, before any frame has run, whereas Destroy only
    // queues the object. That is why the voice count is read after a frame.
    a->sceneObject()->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    Destroy(b->sceneObject());
    Frames(1);  // deferred destruction at the end of the frame
    EXPECT_EQ(AudioEngine::VoiceCount(), 0);
    EXPECT_EQ(Peak(AudioEngine::Render(256)), 0);
}

TEST_F(Source, DisabledSourceRefusesToPlayWithAWarning) {
    auto* src = MakeSource(ConstantClip(0.5f, 480));
    src->set_enabled(false);
    src->Play();
    src->PlayOnce(src->clip());
    EXPECT_EQ(AudioEngine::VoiceCount(), 0);
    // One warning for each refused call, Play and PlayOnce.
    EXPECT_EQ(log->Count(LogLevel::Warning), 2);
}

TEST_F(Source, NothingToPlayIsNotAnError) {
    auto* src = MakeSource();
    src->Play();
    src->PlayOnce(nullptr);
    // A clip object with zero frames is a separate case from null: there is something to point at
    // but nothing to render.
    src->PlayOnce(std::make_shared<AudioClip>("empty", 1, 48000, std::vector<float>{}));
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->time(), 0);
    EXPECT_EQ(AudioSource::PlayAt(nullptr, {}), nullptr);
}

TEST_F(Source, AutoPlayStartsWhenTheObjectIsBuilt) {
    auto clip = ConstantClip(0.5f, 480);
    AudioSource* src;
    {
        // Activation waits for the batch to close. Without it, Add on an active object would
        // activate the source at once, before set_clip had given it anything to play.
        CreateBatch batch;  // as scene building and templates do: designer values first
        src = SceneObject::Create("music")->Add<AudioSource>();
        src->set_clip(clip);
    }
    EXPECT_TRUE(src->isPlaying());
    src->sceneObject()->SetActive(false);
    // Cleared while the object is inactive, so that the coming activation finds it off and leaves
    // the source silent.
    src->autoPlay = false;
    src->sceneObject()->SetActive(true);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(Source, ListenerVolumeAndPause) {
    auto* src = MakeSource(ConstantClip(0.5f, 48000));
    src->Play();
    AudioOutput::set_volume(0.5f);
    EXPECT_NEAR(AudioEngine::Render(1)[0], 0.25f, 1e-6f);
    AudioOutput::set_pause(true);
    // Taken after the one frame rendered above, and compared exactly below because a paused output
    // must not consume any clip time.
    const float before = src->time();
    EXPECT_EQ(Peak(AudioEngine::Render(480)), 0);
    EXPECT_EQ(src->time(), before);
    AudioOutput::set_pause(false);
    EXPECT_GT(Peak(AudioEngine::Render(1)), 0);
}

TEST_F(Source, ClipAtPointUsesATemporaryObjectThatGoesWhenTheClipEnds) {
    // 0.25 s of sound, heard by the headless clock as frames pass.
    AudioSource* src = AudioSource::PlayAt(ConstantClip(0.5f, 12000), {3, 4, 0}, 0.5f);
    ASSERT_NE(src, nullptr);
    // A Ref is needed because the object is destroyed during the test: it then tests false, while
    // the raw src pointer must not be used any more.
    Ref<SceneObject> temp(src->sceneObject());
    EXPECT_EQ(temp->name(), "one-shot sound");
    EXPECT_EQ(temp->transform()->position(), Vector3(3, 4, 0));
    EXPECT_EQ(src->group(), nullptr) << "no channel's group or mute reaches it";

    // Capture has to begin before the first frame passes, or the start of the sound would be
    // missing from the count. The 12000 frames last 0.25 s, between the two checks at 0.2 s and
    // 0.3 s.
    AudioEngine::StartCapture();
    Frames(12);  // 0.2 s
    EXPECT_TRUE(temp);
    Frames(6);  // 0.3 s: the clip has ended
    EXPECT_FALSE(temp);
    auto heard = AudioEngine::TakeCapture();
    EXPECT_NEAR(SoundingFrames(heard), 12000, 1);
    // The clip's 0.5 times the requested volume of 0.5. The position (3, 4, 0) does not make it
    // quieter.
    EXPECT_NEAR(Peak(heard), 0.25f, 1e-6f);
}

TEST_F(Source, ClipAtPointStoppedByHandStillGoesAway) {
    // 480000 frames are 10 s, so within these few frames the object can go away only because of
    // Stop, not because the clip ran out.
    AudioSource* src = AudioSource::PlayAt(ConstantClip(0.5f, 480000), {});
    Ref<SceneObject> temp(src->sceneObject());
    Frames(2);
    src->Stop();
    Frames(1);
    EXPECT_FALSE(temp);
}

}  // namespace
