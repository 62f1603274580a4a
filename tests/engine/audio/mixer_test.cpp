// The mixer's exposed decibel parameters and how group gains reach what is rendered.
#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <memory>

#include "tests/engine/audio/audio_test_util.h"

using namespace hs;
using hs::testing::AudioTest;
using hs::testing::ConstantClip;
using hs::testing::Peak;

namespace {

// Most tests here play clips of one constant value, so the peak of a rendered block is simply that
// value times the gains on its way out. A source is routed to a group, played and rendered, while
// decibels are set on the mixer by exposed name. Many tests share the default mixer, so levels set
// in one step hold for the later ones in the same test. The limiter is reached only through
// RenderOutput, and the last test covers clips whose samples arrive through a future.
class Mixer : public AudioTest {};

TEST_F(Mixer, DefaultHasTheGameGroupsUnderMaster) {
    AudioMixer& m = AudioMixer::Default();
    for (const char* g : {"Music", "SFX", "UI"}) {
        AudioMixerGroup* group = m.FindGroup(g);
        ASSERT_NE(group, nullptr) << g;
        EXPECT_EQ(group->parent(), m.master()) << g;
        EXPECT_EQ(group->audioMixer(), &m);
        // FindGroups matches on paths and returns a list, whereas FindGroup returns one group or
        // null.
        auto matches = m.FindGroups(g);
        ASSERT_EQ(matches.size(), 1u) << g;
        EXPECT_EQ(matches[0], group);
    }
    EXPECT_EQ(m.master()->name(), "Master");
    // The four are Master itself, Master/Music, Master/SFX and Master/UI.
    EXPECT_EQ(m.FindGroups("Master").size(), 4u);  // every path starts at the master
    EXPECT_EQ(m.FindGroups("Master/SFX")[0]->name(), "SFX");
    EXPECT_TRUE(m.FindGroups("Voice").empty());
    EXPECT_EQ(m.FindGroup("Voice"), nullptr);
}

TEST_F(Mixer, SetAndGetFloatByName) {
    AudioMixer& m = AudioMixer::Default();
    struct Case {
        const char* name;
        float set;
        bool known;
        float read;  // what GetFloat gives back afterwards
    } cases[] = {
        {"Master", -6.02f, true, -6.02f},
        {"Music", -80, true, -80},
        {"SFX", 0, true, 0},
        {"UI", -20, true, -20},
        {"UI", -200, true, -80},  // kept within range
        {"UI", 35, true, 20},
        {"music", -10, false, 0},  // names are exact
        {"Voice", -10, false, 0},
        {"", -10, false, 0},
    };
    // The rows run in order on one mixer. The three UI rows overwrite each other: -20 is kept,
    // -200 becomes -80 and 35 becomes 20.
    for (const Case& c : cases) {
        EXPECT_EQ(m.SetDecibels(c.name, c.set), c.known) << c.name << " " << c.set;
        // 12345 lies outside the -80 to 20 range, so it cannot be mistaken for a stored level.
        float got = 12345;
        EXPECT_EQ(m.GetDecibels(c.name, got), c.known) << c.name;
        EXPECT_FLOAT_EQ(got, c.known ? c.read : 12345.0f) << c.name << ": an unknown name leaves the output alone";
    }
}

TEST_F(Mixer, NaNDecibelsAreRefusedAndTheOldValueStays) {
    AudioMixer& m = AudioMixer::Default();
    ASSERT_TRUE(m.SetDecibels("Music", -12));
    // The call still returns true because the name is known; the result tells whether the
    // parameter exists, not whether the value was taken.
    EXPECT_TRUE(m.SetDecibels("Music", std::numeric_limits<float>::quiet_NaN()));
    float db = 0;
    ASSERT_TRUE(m.GetDecibels("Music", db));
    EXPECT_FLOAT_EQ(db, -12);
    EXPECT_TRUE(log->Contains("NaN"));
}

TEST_F(Mixer, DecibelsToGain) {
    struct Case {
        float db, gain;
    } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f}, {-80, 0}, {-120, 0}, {20, 10}};
    // Gain is 10 to the power dB / 20, so -20 dB gives 0.1 and 20 dB gives 10. From -80 dB down
    // the expected gain is 0.
    for (auto c : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
}

TEST_F(Mixer, GroupGainsScaleTheOutputAndMultiplyDownTheTree) {
    AudioMixer& m = AudioMixer::Default();
    // One second of sound outlasts all the blocks rendered below, so a drop in level can only come
    // from the gains.
    auto* src = MakeSource(ConstantClip(0.8f, 48000));
    src->set_group(m.FindGroup("SFX"));
    src->Play();
    struct Case {
        float master, sfx, expected;
    } cases[] = {
        {0, 0, 0.8f},
        {0, -6.0206f, 0.4f},         // half the amplitude
        {-6.0206f, -6.0206f, 0.2f},  // the master's gain multiplies the group's
        {-80, 0, 0},                 // -80 dB is silence
        {0, -80, 0},
    };
    // Each row sets both levels, so nothing carries over from the row before. In the third, 0.8 ×
    // 0.5 × 0.5 = 0.2.
    for (auto c : cases) {
        m.SetDecibels("Master", c.master);
        m.SetDecibels("SFX", c.sfx);
        auto block = AudioEngine::Render(256);
        // Samples are interleaved left and right, so 100 and 101 are the two sides of frame 50.
        EXPECT_NEAR(block[100], c.expected, 1e-4f) << "master " << c.master << " sfx " << c.sfx;
        EXPECT_NEAR(block[101], c.expected, 1e-4f) << "mono plays on both sides";
    }
    // A group the source is not routed through changes nothing.
    m.SetDecibels("Master", 0);
    m.SetDecibels("SFX", 0);
    m.SetDecibels("Music", -80);
    EXPECT_NEAR(Peak(AudioMixer::RenderBlock(64)), 0.8f, 1e-4f);
}

TEST_F(Mixer, DestroyedMixerLeavesItsSourcesOnTheDirectPath) {
    auto* src = MakeSource(ConstantClip(0.5f, 48000));
    {
        // This mixer lives only inside the braces, so it is destroyed while the source is still
        // playing through its group.
        AudioMixer own("Own");
        AudioMixerGroup* g = own.AddGroup("FX");
        // The name must be tied to the group before SetDecibels can find it.
        own.ExposeVolume("FX", g);
        own.SetDecibels("FX", -80);
        src->set_group(g);
        src->Play();
        // The exact comparison relies on -80 dB being cut to true silence; the plain formula would
        // leave 0.5 × 0.0001.
        EXPECT_EQ(Peak(AudioEngine::Render(64)), 0);
    }
    // The source's group is cleared when the mixer goes, so the next render does not reach into a
    // destroyed group.
    EXPECT_EQ(src->group(), nullptr);
    EXPECT_NEAR(Peak(AudioEngine::Render(64)), 0.5f, 1e-5f);
}

TEST_F(Mixer, EngineResetReturnsTheDefaultMixerToFullVolume) {
    AudioMixer::Default().SetDecibels("Music", -30);
    Engine::Reset();
    // Starting at 1 makes sure the 0 below was written by GetDecibels.
    float db = 1;
    ASSERT_TRUE(AudioMixer::Default().GetDecibels("Music", db));
    EXPECT_EQ(db, 0);
}

TEST_F(Mixer, GroupMetersHoldTheLoudestVoiceUpTheTreeUntilReset) {
    AudioMixer& m = AudioMixer::Default();
    auto* music = MakeSource(ConstantClip(0.3f, 48000), "music");
    auto* sfx = MakeSource(ConstantClip(0.6f, 48000), "sfx");
    // The muted clip is the loudest of the three, so if it were metered, both UI and Master would
    // show it.
    auto* muted = MakeSource(ConstantClip(0.9f, 48000), "muted");
    music->set_group(m.FindGroup("Music"));
    sfx->set_group(m.FindGroup("SFX"));
    muted->set_group(m.FindGroup("UI"));
    muted->set_mute(true);
    for (auto* s : {music, sfx, muted}) s->Play();
    // This halves 0.6 to 0.3, level with the music. Master then reads 0.3 for the loudest voice,
    // where a sum would read 0.6.
    m.SetDecibels("SFX", -6.0206f);
    AudioEngine::ResetMeters();  // starts them
    AudioEngine::Render(64);
    EXPECT_NEAR(AudioEngine::GroupPeak(m.FindGroup("Music")), 0.3f, 1e-5f);
    EXPECT_NEAR(AudioEngine::GroupPeak(m.FindGroup("SFX")), 0.3f, 1e-4f) << "after the group's gain";
    EXPECT_EQ(AudioEngine::GroupPeak(m.FindGroup("UI")), 0) << "a muted voice is not heard";
    EXPECT_NEAR(AudioEngine::GroupPeak(m.master()), 0.3f, 1e-4f) << "the loudest voice, not the sum";
    // The stopped voice adds nothing to the next block, so the reading that remains is the held
    // peak.
    sfx->Stop();
    AudioEngine::Render(64);
    EXPECT_NEAR(AudioEngine::GroupPeak(m.FindGroup("SFX")), 0.3f, 1e-4f) << "held until reset";
    // After the reset only voices still sounding register: the music returns to 0.3 while SFX
    // stays at 0.
    AudioEngine::ResetMeters();
    AudioEngine::Render(64);
    EXPECT_EQ(AudioEngine::GroupPeak(m.FindGroup("SFX")), 0);
    EXPECT_NEAR(AudioEngine::GroupPeak(m.FindGroup("Music")), 0.3f, 1e-5f);
    EXPECT_EQ(AudioEngine::GroupPeak(nullptr), 0);
}

TEST_F(Mixer, TheOutputLimiterKeepsLoudSumsUnderFullScaleAndLetsQuietOnesBe) {
    auto* quiet = MakeSource(ConstantClip(0.5f, 48000 * 2), "quiet");
    quiet->Play();
    // Two samples per frame for 4800 frames, which is 0.1 s at 48000 Hz.
    std::vector<float> out(2 * 4800);
    AudioEngine::RenderOutput(out.data(), 4800);
    // The limiter can only turn the sound down, so a minimum of exactly 0.5 means no sample was
    // touched.
    EXPECT_EQ(*std::min_element(out.begin(), out.end()), 0.5f) << "untouched below the ceiling";

    // Together the clips reach 1.3, so the limiter has to bring the gain down to about 0.98 / 1.3
    // = 0.75. The loud clip fills exactly one block.
    auto* loud = MakeSource(ConstantClip(0.8f, 4800), "loud");  // 0.1 s over the music
    loud->Play();
    AudioEngine::RenderOutput(out.data(), 4800);
    EXPECT_LE(Peak(out), 0.98f + 1e-6f);
    EXPECT_GT(Peak(out), 0.97f) << "held at the ceiling, not squashed";
    // The loud clip has ended: the gain recovers within half a second.
    for (int i = 0; i < 5; ++i) AudioEngine::RenderOutput(out.data(), 4800);
    // The last sample is the one checked, since the earlier ones may still be recovering. At the
    // reduced gain it would be about 0.38.
    EXPECT_NEAR(out.back(), 0.5f, 1e-3f);
    EXPECT_NEAR(Peak(AudioEngine::Render(64)), 0.5f, 1e-6f) << "Render itself is never limited";
}

}  // namespace

TEST(AudioClipMadeLater, IsNamedAtOnceAndHasTheSamplesOnceTheyAreMade) {
    std::promise<std::shared_ptr<const hs::AudioClip>> promise;
    hs::AudioClip clip("chime", promise.get_future().share());
    EXPECT_EQ(clip.name(), "chime");  // named before its samples exist, without waiting
    // The samples are supplied before anything asks for them: on this single thread, waiting on
    // the unfulfilled future would never end.
    promise.set_value(std::make_shared<hs::AudioClip>("made", 2, 48000, std::vector<float>(9600, 0.25f)));
    EXPECT_EQ(clip.channels(), 2);
    EXPECT_EQ(clip.sampleRate(), 48000);
    // 9600 samples over 2 channels make 4800 frames, or 0.1 s at 48000 Hz.
    EXPECT_EQ(clip.frames(), 4800);
    EXPECT_FLOAT_EQ(clip.length(), 0.1f);
    EXPECT_EQ(clip.samples().size(), 9600u);
    EXPECT_EQ(clip.name(), "chime");  // keeps its own name

    std::promise<std::shared_ptr<const hs::AudioClip>> none;
    hs::AudioClip empty("missing", none.get_future().share());
    // The future delivers a null clip here, which reads as zero frames and an empty sample list.
    none.set_value(nullptr);
    EXPECT_EQ(empty.frames(), 0);  // a clip that was never made plays nothing
    EXPECT_TRUE(empty.samples().empty());
}
