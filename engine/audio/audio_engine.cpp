#include "engine/audio/audio_engine.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/internal/audio_internal.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/core/time.h"

namespace hs {

namespace {

struct EngineState {
    // Read by the audio thread (under the lock).
    std::vector<Voice> voices;
    int sampleRate = AudioEngine::kDefaultSampleRate;
    float listenerVolume = 1;
    bool listenerPaused = false;
    // Peak-hold meters of the groups that sounded since the last reset (fixed room: the audio
    // thread allocates nothing; groups past the room go unmetered).
    struct Meter {
        const AudioMixerGroup* group;
        float peak;
    };
    std::array<Meter, 16> meters{};
    int meterCount = 0;
    bool metering = false;  // off until a test resets the meters: the game pays nothing for them
    float limiterGain = 1;  // the output limiter's gain, carried from block to block

    // Main thread only.
    audio_internal::LockFn lock = nullptr;
    audio_internal::LockFn unlock = nullptr;
    void* lockUser = nullptr;
    std::vector<AudioChannel*> channels;
    std::vector<Ref<AudioSource>> temporaries;
    bool headlessClock = true;
    double clockDebt = 0;  // fractional frames the headless clock still owes
    bool capturing = false;
    std::vector<float> capture;
    std::vector<float> scratch;
    bool hooked = false;
};

EngineState& S() {
    // Never destroyed: sources in scenes torn down during static destruction still unregister.
    static EngineState* s = new EngineState;
    return *s;
}

// The voice's gain for this block: source volume, one-shot scale, group chain, listener.
float VoiceGain(const Voice& v, float listener) {
    const AudioChannel& ch = *v.channel;
    if (ch.mute) return 0;
    float g = ch.volume * v.scale * listener;
    if (ch.group) g *= ch.group->EffectiveGain();
    return g;
}

// Mixes one voice into `out`; with Metered, returns the highest level it reached there.
template <bool Metered>
float MixVoice(Voice& v, float* out, int frames, int outRate, float listener) {
    const AudioClip& clip = *v.clip;
    const int n = clip.frames();
    const int chans = clip.channels();
    const float* s = clip.samples().data();
    const double step = static_cast<double>(std::clamp(v.channel->pitch, 0.0f, 3.0f)) * clip.sampleRate() / outRate;
    const float gain = VoiceGain(v, listener);
    const bool loops = v.main && v.channel->loop;
    if (step <= 0) return 0;  // pitch 0 holds the sound where it is
    double pos = v.position;
    float peak = 0;
    const int right = chans > 1 ? 1 : 0;
    for (int f = 0; f < frames; ++f) {
        if (pos >= n) {
            if (!loops) {
                v.finished = true;
                break;
            }
            pos = std::fmod(pos, static_cast<double>(n));
        }
        const int i = static_cast<int>(pos);
        const float frac = static_cast<float>(pos - i);
        // Past the last frame a loop blends into its first one, a one-time clip holds its last.
        const int j = i + 1 < n ? i + 1 : (loops ? 0 : i);
        const float* a = s + static_cast<size_t>(i) * chans;
        const float* b = s + static_cast<size_t>(j) * chans;
        const float l = a[0] + (b[0] - a[0]) * frac;
        const float r = a[right] + (b[right] - a[right]) * frac;
        out[2 * f] += l * gain;
        out[2 * f + 1] += r * gain;
        if constexpr (Metered) peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
        pos += step;
    }
    if (!v.finished && pos >= n && !loops) v.finished = true;
    v.position = pos;
    return peak * gain;
}

void NoteLevel(const AudioMixerGroup* group, float peak) {
    auto& s = S();
    for (const AudioMixerGroup* g = group; g; g = g->parent()) {
        int i = 0;
        while (i < s.meterCount && s.meters[static_cast<size_t>(i)].group != g) ++i;
        if (i == s.meterCount) {
            if (s.meterCount == static_cast<int>(s.meters.size())) continue;
            s.meters[static_cast<size_t>(s.meterCount++)] = {g, 0};
        }
        auto& m = s.meters[static_cast<size_t>(i)];
        m.peak = std::max(m.peak, peak);
    }
}

void RenderLocked(float* out, int frames) {
    auto& s = S();
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    if (s.listenerPaused) return;
    for (Voice& v : s.voices) {
        if (v.finished || v.channel->paused) continue;
        if (!s.metering) {
            MixVoice<false>(v, out, frames, s.sampleRate, s.listenerVolume);
            continue;
        }
        const float peak = MixVoice<true>(v, out, frames, s.sampleRate, s.listenerVolume);
        if (peak > 0 && v.channel->group) NoteLevel(v.channel->group, peak);
    }
}

// Moves every sounding voice on by `frames` output frames without mixing them: what rendering
// them would do to their positions and ends, for a clock that nobody listens to.
void AdvanceLocked(int frames) {
    auto& s = S();
    if (s.listenerPaused) return;
    for (Voice& v : s.voices) {
        if (v.finished || v.channel->paused) continue;
        const AudioClip& clip = *v.clip;
        const double n = clip.frames();
        const double step =
            static_cast<double>(std::clamp(v.channel->pitch, 0.0f, 3.0f)) * clip.sampleRate() / s.sampleRate;
        if (step <= 0) continue;  // pitch 0 holds the sound where it is
        const bool loops = v.main && v.channel->loop;
        double pos = v.position + step * frames;
        if (pos >= n) {
            if (!loops || n <= 0) {
                v.finished = true;
            } else {
                pos = std::fmod(pos, n);
            }
        }
        v.position = pos;
    }
}

// Keeps what is played within full scale without the crackle of a hard clamp: a peak over the
// ceiling lowers the gain at once (nothing passes above it), which then recovers with a 60 ms
// time constant. Below the ceiling, with the gain recovered, samples pass untouched.
constexpr float kCeiling = 0.98f;

void Limit(float* out, int frames) {
    auto& s = S();
    if (s.limiterGain == 1.0f) {
        // The usual block: nothing near full scale and no gain to recover, so nothing to do.
        float peak = 0;
        for (int i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(out[i]));
        if (peak <= kCeiling) return;
    }
    const float recover = 1.0f - std::exp(-1.0f / (0.06f * static_cast<float>(s.sampleRate)));
    float g = s.limiterGain;
    for (int f = 0; f < frames; ++f) {
        float& l = out[2 * f];
        float& r = out[2 * f + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        g += (1.0f - g) * recover;
        if (peak * g > kCeiling) g = kCeiling / peak;
        if (g < 1.0f) {
            l *= g;
            r *= g;
        }
    }
    s.limiterGain = g > 0.99999f ? 1.0f : g;
}

void Reap() {
    auto& v = S().voices;
    v.erase(std::remove_if(v.begin(), v.end(), [](const Voice& x) { return x.finished; }), v.end());
}

void OnReset() {
    auto& s = S();
    {
        audio_internal::Lock lock;
        s.voices.clear();
        s.listenerVolume = 1;
        s.listenerPaused = false;
        s.meterCount = 0;
        s.metering = false;
        s.limiterGain = 1;
    }
    s.temporaries.clear();
    s.headlessClock = true;
    s.clockDebt = 0;
    s.capturing = false;
    s.capture.clear();
    AudioMixer::Default().ClearAll();
}

}  // namespace

// ---- internal ----

namespace audio_internal {

Lock::Lock() {
    auto& s = S();
    if (s.lock) s.lock(s.lockUser);
}
Lock::~Lock() {
    auto& s = S();
    if (s.unlock) s.unlock(s.lockUser);
}

void SetDeviceLock(LockFn lock, LockFn unlock, void* user) {
    auto& s = S();
    s.lock = lock;
    s.unlock = unlock;
    s.lockUser = user;
}

bool DeviceAttached() { return S().lock != nullptr; }

void SetDeviceRate(int rate) {
    Lock lock;
    auto& s = S();
    if (rate <= 0 || rate == s.sampleRate) return;
    // Voice positions are in clip frames, so a new output rate needs no fix-up.
    s.sampleRate = rate;
}

std::vector<Voice>& Voices() { return S().voices; }

void AddVoice(Voice v) { S().voices.push_back(std::move(v)); }

void RemoveVoices(const AudioChannel* ch, bool mainOnly) {
    auto& v = S().voices;
    v.erase(
        std::remove_if(v.begin(), v.end(), [&](const Voice& x) { return x.channel == ch && (x.main || !mainOnly); }),
        v.end());
}

Voice* MainVoice(const AudioChannel* ch) {
    for (Voice& v : S().voices)
        if (v.channel == ch && v.main) return &v;
    return nullptr;
}

bool AnySounding(const AudioChannel* ch) {
    for (const Voice& v : S().voices)
        if (v.channel == ch && !v.finished) return true;
    return false;
}

void TrackTemporary(AudioSource* s) { S().temporaries.emplace_back(s); }

void DetachMixer(const AudioMixer* m) {
    Lock lock;
    auto& s = S();
    for (AudioChannel* ch : s.channels)
        if (ch->group && ch->group->audioMixer() == m) ch->group = nullptr;
    // Its groups go with it: their meters must not answer for a group made later at the same place.
    int kept = 0;
    for (int i = 0; i < s.meterCount; ++i) {
        const auto& meter = s.meters[static_cast<size_t>(i)];
        if (meter.group->audioMixer() != m) s.meters[static_cast<size_t>(kept++)] = meter;
    }
    s.meterCount = kept;
}

void RegisterChannel(AudioChannel* ch) { S().channels.push_back(ch); }

void UnregisterChannel(AudioChannel* ch) {
    auto& c = S().channels;
    c.erase(std::remove(c.begin(), c.end(), ch), c.end());
}

}  // namespace audio_internal

// ---- AudioEngine ----

int AudioEngine::sampleRate() { return S().sampleRate; }

bool AudioEngine::SetSampleRate(int rate) {
    if (rate <= 0 || audio_internal::DeviceAttached()) return false;
    S().sampleRate = rate;
    return true;
}

std::vector<float> AudioEngine::Render(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2);
    if (frames <= 0) return out;
    audio_internal::Lock lock;
    RenderLocked(out.data(), frames);
    return out;
}

void AudioEngine::RenderInto(float* out, int frames) {
    if (frames <= 0) return;
    // The device calls this with its lock already held; without a device there is no other thread.
    RenderLocked(out, frames);
}

void AudioEngine::RenderOutput(float* out, int frames) {
    if (frames <= 0) return;
    RenderLocked(out, frames);
    Limit(out, frames);
}

void AudioEngine::Update(float realDt) {
    auto& s = S();
    if (s.headlessClock && !audio_internal::DeviceAttached() && realDt > 0) {
        s.clockDebt += static_cast<double>(realDt) * s.sampleRate;
        const int frames = static_cast<int>(s.clockDebt);
        s.clockDebt -= frames;
        if (frames > 0 && !s.capturing && !s.metering) {
            // No device, no capture, no meters: nothing is heard, so only time moves on.
            audio_internal::Lock lock;
            AdvanceLocked(frames);
        } else if (frames > 0) {
            s.scratch.resize(static_cast<size_t>(frames) * 2);
            RenderLocked(s.scratch.data(), frames);
            Limit(s.scratch.data(), frames);
            if (s.capturing) s.capture.insert(s.capture.end(), s.scratch.begin(), s.scratch.end());
        }
    }
    {
        audio_internal::Lock lock;
        Reap();
    }
    // PlayAt's objects go once their sound has ended (or was stopped).
    auto& t = s.temporaries;
    for (size_t i = 0; i < t.size();) {
        AudioSource* src = t[i].get();
        // A paused sound (by hand or by the listener) may still resume, so it keeps its object.
        if (src && src->HasVoices()) {
            ++i;
            continue;
        }
        if (src) Destroy(src->sceneObject());
        t.erase(t.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

float AudioEngine::GroupPeak(const AudioMixerGroup* group) {
    audio_internal::Lock lock;
    const auto& s = S();
    for (int i = 0; i < s.meterCount; ++i)
        if (s.meters[static_cast<size_t>(i)].group == group) return s.meters[static_cast<size_t>(i)].peak;
    return 0;
}

void AudioEngine::ResetMeters() {
    audio_internal::Lock lock;
    S().meterCount = 0;
    S().metering = true;
}

void AudioEngine::SetHeadlessClock(bool on) { S().headlessClock = on; }
bool AudioEngine::headlessClock() { return S().headlessClock; }

void AudioEngine::StartCapture() {
    S().capturing = true;
    S().capture.clear();
}

std::vector<float> AudioEngine::TakeCapture() {
    auto& s = S();
    s.capturing = false;
    return std::move(s.capture);
}

int AudioEngine::VoiceCount() {
    audio_internal::Lock lock;
    int n = 0;
    for (const Voice& v : S().voices) n += v.finished ? 0 : 1;
    return n;
}

void AudioEngine::StopAll() {
    audio_internal::Lock lock;
    S().voices.clear();
}

void AudioEngine::EnsureHooks() {
    auto& s = S();
    if (s.hooked) return;
    s.hooked = true;
    Engine::AddHook(Phase::LateFrame, "hs.audio", [] { AudioEngine::Update(Time::realDelta); });
    Engine::AddHook(Phase::Reset, "hs.audio", [] { OnReset(); });
}

// ---- AudioOutput ----

float AudioOutput::volume() { return S().listenerVolume; }
void AudioOutput::set_volume(float v) {
    AudioEngine::EnsureHooks();
    audio_internal::Lock lock;
    S().listenerVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : S().listenerVolume;
}
bool AudioOutput::pause() { return S().listenerPaused; }
void AudioOutput::set_pause(bool p) {
    AudioEngine::EnsureHooks();
    audio_internal::Lock lock;
    S().listenerPaused = p;
}

}  // namespace hs
