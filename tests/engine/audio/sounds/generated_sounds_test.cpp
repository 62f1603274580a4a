// The synthesised game sounds: every path the game loads is there, audible, unclipped, of a
// sensible length, and the music loops join without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "assets/sounds.h"

using hs::AudioClip;
using hs::assets::GeneratedSound;

namespace {

// The set is generated on the first call and kept in a function-local static, so the tests share
// one copy. The pointers Find hands out stay usable because this vector is const and lives until
// the program ends.
const std::vector<GeneratedSound>& Sounds() {
    static const auto sounds = hs::assets::GenerateGameSounds();
    return sounds;
}

// Compares whole paths one by one and lends out the clip without passing on ownership. A path that
// is absent gives null, which the callers check before they dereference.
const AudioClip* Find(const std::string& path) {
    for (auto& s : Sounds())
        if (s.path == path) return s.clip.get();
    return nullptr;
}

float Peak(const std::vector<float>& s) {
    float m = 0;
    for (float x : s) m = std::max(m, std::fabs(x));
    return m;
}

// The squares are summed in double, because a float total would drop small terms over the hundreds
// of thousands of samples in a music loop. An empty vector gives 0 instead of a division by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test
// that does not scan the rest of the path.
bool IsMusic(const std::string& path) { return path.rfind("Audios/music/", 0) == 0; }

TEST(GeneratedSounds, EveryPathTheGameLoadsIsProvided) {
    const char* paths[] = {"Audios/SFX/yx1",        "Audios/UI/按钮点击",  "Audios/SFX/房子落地",
                           "Audios/SFX/完美_1",     "Audios/SFX/完美_2",   "Audios/SFX/完美_3",
                           "Audios/SFX/完美_4",     "Audios/SFX/完美_5",   "Audios/SFX/完美_6",
                           "Audios/SFX/失败",       "Audios/SFX/胜利",     "Audios/SFX/松开",
                           "Audios/music/登录界面", "Audios/music/主界面", "Audios/music/游戏界面",
                           "Audios/SFX/连击中断",   "Audios/SFX/新纪录"};
    for (const char* p : paths) {
        const AudioClip* c = Find(p);
        ASSERT_NE(c, nullptr) << p;
        const std::string path = p;
        // For "Audios/SFX/yx1" the last slash is at index 10, so the expected name is "yx1".
        EXPECT_EQ(c->name(), path.substr(path.rfind('/') + 1)) << "a clip is named after its path's last segment";
    }
    EXPECT_EQ(Find("Audios/SFX/完美_7"), nullptr) << "the game asks for 完美_7 only by mistake";
    // A size mismatch must stop the test here, since the loop below indexes both lists with one
    // counter. The loop then requires the same order too.
    ASSERT_EQ(hs::assets::GameSoundPaths().size(), Sounds().size());
    for (size_t i = 0; i < Sounds().size(); ++i) EXPECT_EQ(Sounds()[i].path, hs::assets::GameSoundPaths()[i]);
}

TEST(GeneratedSounds, AudibleUnclippedAndOfSensibleLength) {
    for (const GeneratedSound& s : Sounds()) {
        ASSERT_TRUE(s.clip) << s.path;
        const AudioClip& c = *s.clip;
        EXPECT_EQ(c.channels(), 1) << s.path;
        EXPECT_TRUE(c.sampleRate() == 22050 || c.sampleRate() == 44100) << s.path << ": " << c.sampleRate();
        const float peak = Peak(c.samples());
        EXPECT_GT(peak, 0.2f) << s.path;
        EXPECT_LE(peak, 0.9f) << s.path << " leaves headroom below full scale";
        EXPECT_GT(Rms(c.samples()), 0.01f) << s.path;
        for (float x : c.samples()) ASSERT_TRUE(std::isfinite(x)) << s.path;
        if (IsMusic(s.path)) {
            EXPECT_GE(c.length(), 8.0f) << s.path;
            EXPECT_LE(c.length(), 16.0f) << s.path;
        } else {
            EXPECT_GE(c.length(), 0.03f) << s.path;
            EXPECT_LE(c.length(), 2.5f) << s.path;
            // Music is exempt from this check, because a loop runs on into its own start and is
            // judged by its seam instead.
            EXPECT_LT(std::fabs(c.samples().back()), 1e-3f) << s.path << " ends in silence, without a click";
        }
    }
}

TEST(GeneratedSounds, MusicLoopsJoinSeamlessly) {
    for (const GeneratedSound& s : Sounds()) {
        if (!IsMusic(s.path)) continue;
        const auto& x = s.clip->samples();
        float largestStep = 0;
        // The steepest step inside the clip is the yardstick for the seam: a jump no larger than
        // one the waveform makes by itself does not stand out as a click.
        for (size_t i = 1; i < x.size(); ++i) largestStep = std::max(largestStep, std::fabs(x[i] - x[i - 1]));
        const float seam = std::fabs(x.front() - x.back());
        EXPECT_LE(seam, largestStep) << s.path << ": the jump from the end back to the start";
        // The last twentieth, half a second of a 10 s loop, must still sound. A loop that faded to
        // silence could pass the seam check and yet leave a gap on each repeat.
        EXPECT_GT(Rms(std::vector<float>(x.end() - x.size() / 20, x.end())), 0.01f) << s.path << " plays up to its end";
    }
}

// Each perfect chime sits higher than the one before: the zero-crossing rate of its body rises.
TEST(GeneratedSounds, PerfectChimesRise) {
    double previous = 0;
    for (int level = 1; level <= 6; ++level) {
        const AudioClip* c = Find("Audios/SFX/完美_" + std::to_string(level));
        ASSERT_NE(c, nullptr);
        const auto& x = c->samples();
        // The window runs from 0.1 s to 0.5 s, which is samples 2205 to 11025 at 22050 Hz, and so
        // skips the attack. It is set in seconds so that counts stay comparable between clips of
        // different rates.
        const size_t from = c->sampleRate() / 10, to = c->sampleRate() / 2;
        int crossings = 0;
        // Counts sign changes, with zero taken as positive. A steady 1000 Hz tone crosses about
        // 800 times in these 0.4 s.
        for (size_t i = from + 1; i < to; ++i) crossings += (x[i - 1] < 0) != (x[i] < 0);
        EXPECT_GT(crossings, previous) << "level " << level;
        previous = crossings;
    }
}

// Compares a fresh set with the shared one sample for sample, without tolerance, so any noise in
// the synthesis has to come out the same on each run.
TEST(GeneratedSounds, SameSamplesOnEveryCall) {
    auto again = hs::assets::GenerateGameSounds();
    ASSERT_EQ(again.size(), Sounds().size());
    for (size_t i = 0; i < again.size(); ++i)
        EXPECT_EQ(again[i].clip->samples(), Sounds()[i].clip->samples()) << again[i].path;
}

}  // namespace
