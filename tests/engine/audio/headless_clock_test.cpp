// The headless clock without a listener: voices keep the time and end exactly where rendering
// them would have taken them, though nothing is mixed.
#include <string>

#include "tests/engine/audio/audio_test_util.h"

using namespace hs;
using hs::testing::AudioTest;
using hs::testing::ConstantClip;

namespace {

class HeadlessClock : public AudioTest {};

TEST_F(HeadlessClock, VoicesMoveOnAsTheyWouldWhenMixed) {
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        bool pausedAtStart;
    } cases[] = {
        {"plain", 1, false, false},         {"pitch 2", 2, false, false},   {"half pitch", 0.5f, false, false},
        {"pitch 0 holds", 0, false, false}, {"looping", 1.3f, true, false}, {"paused", 1, false, true},
    };
    for (const Case& c : cases) {
        // The same voice run twice over the same frames: mixed into a capture, then not.
        struct Seen {
            float time;
            bool playing;
        };
        std::vector<Seen> seen[2];
        for (int listening = 1; listening >= 0; --listening) {
            auto* src = MakeSource(ConstantClip(0.5f, 14400));  // 0.3 s
            src->set_pitch(c.pitch);
            src->set_loop(c.loop);
            src->Play();
            if (c.pausedAtStart) src->Pause();
            if (listening) AudioEngine::StartCapture();
            for (int f = 0; f < 40; ++f) {
                Frames(1, 1.0f / 60.0f);
                seen[listening].push_back({src->time(), src->isPlaying()});
            }
            if (listening) {
                EXPECT_FALSE(AudioEngine::TakeCapture().empty()) << c.what;
            }
            DestroyNow(src->sceneObject());
        }
        for (size_t f = 0; f < seen[0].size(); ++f) {
            EXPECT_NEAR(seen[0][f].time, seen[1][f].time, 1e-5f) << c.what << ", frame " << f;
            EXPECT_EQ(seen[0][f].playing, seen[1][f].playing) << c.what << ", frame " << f;
        }
        EXPECT_EQ(seen[0].back().playing, c.loop || c.pitch == 0) << c.what;  // a paused source is not playing
    }
}

}  // namespace
