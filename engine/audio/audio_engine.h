// AudioEngine: the software mixer behind every AudioSource. It keeps the playing voices (a clip
// at a position and a pitch, resampled linearly to the output rate) and renders them into float
// stereo blocks, each voice gained by its source's volume, its one-shot scale, its mixer group's
// gains and the listener's volume; a muted source's voices keep time but are silent.
//
// Threads: with an AudioDevice open, the device's audio thread calls RenderInto; every other
// function is main-thread only and takes the device lock around what the audio thread reads.
// Without a device (headless runs, tests), each frame's OnLateFrame advances the mix by the
// frame's real time, so clips end, isPlaying turns false and PlayAt's objects go away
// just as with a device; the samples are only mixed while a capture or the meters want them.
// Tests may also call Render themselves to measure the output.
#pragma once

#include <vector>

namespace hs {

class AudioMixerGroup;

class AudioEngine {
public:
    static constexpr int kDefaultSampleRate = 48000;

    /// Output frames per second (the device's rate once one is open).
    static int sampleRate();
    /// Changes the output rate; playing voices keep their place in seconds. Refused (false)
    /// while a device is open, since the device fixed its rate.
    static bool SetSampleRate(int framesPerSecond);

    /// Renders the next `frames` frames as interleaved stereo floats, advancing every voice.
    /// Not limited: the sum of loud voices may exceed 1 (what is played goes through the
    /// limiter of RenderOutput).
    static std::vector<float> Render(int frames);
    /// Audio thread (or main thread without a device): mixes `frames` stereo frames into `out`,
    /// overwriting it. Allocates nothing.
    static void RenderInto(float* out, int frames);
    /// What is played: RenderInto followed by the output limiter, which keeps the sum of loud
    /// moments within full scale (a peak over 0.98 lowers the gain at once, recovering with a
    /// 60 ms time constant) instead of letting them be clipped. The device and the headless
    /// clock (and so the capture) play this. Allocates nothing.
    static void RenderOutput(float* out, int frames);

    /// Per-frame main-thread work (the OnLateFrame hook calls it): advances the headless clock,
    /// drops voices that ended and destroys the finished objects of PlayAt.
    static void Update(float realDeltaSeconds);

    /// Whether frames advance the mix when no device is open (default true). Tests that render
    /// by hand while also running frames may turn it off.
    static void SetHeadlessClock(bool on);
    static bool headlessClock();
    /// While capturing, what the headless clock renders is kept, so a test can listen to what
    /// a few frames of a game played. Starting again discards what was kept.
    static void StartCapture();
    /// Returns the interleaved stereo frames captured so far and stops capturing.
    static std::vector<float> TakeCapture();

    /// Peak-hold level meter of a mixer group: the highest sample level (after every gain) that
    /// one voice routed through `group`, or through a group below it, reached in everything
    /// rendered since the last ResetMeters (device blocks, the headless clock and Render alike).
    /// It follows the loudest voice, not the sum of voices; 0 when nothing sounded there. Tests
    /// read it to tell which channel a sound came from.
    static float GroupPeak(const AudioMixerGroup* group);
    /// Empties the meters and starts them (they run from the first call until the engine is
    /// reset, so the game's own mixing never pays for them).
    static void ResetMeters();

    /// Voices that are playing or paused (one-shots each count).
    static int VoiceCount();
    /// Stops every voice at once.
    static void StopAll();

    /// Registers the engine's frame and reset hooks; every audio entry point calls it.
    static void EnsureHooks();
};

}  // namespace hs
