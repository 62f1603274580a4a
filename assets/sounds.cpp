#include "assets/sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace hs::assets {

namespace {

constexpr int kSfxRate = 44100;
constexpr int kMusicRate = 22050;

// ---- oscillators ----

// A sine table with a guard entry, read with a 32-bit phase accumulator: synthesis runs at
// start-up, so it must stay well inside a frame budget even for the music loops.
constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(6.283185307179586 * i / kTableSize));
        return t;
    }();
    return table;
}

inline float SineAt(uint32_t phase) {
    const auto& t = SineTable();
    const uint32_t i = phase >> (32 - kTableBits);
    const float frac = static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) * (1.0f / (1u << (32 - kTableBits)));
    return t[i] + (t[i + 1] - t[i]) * frac;
}

inline uint32_t PhaseStep(double freq, int rate) {
    return static_cast<uint32_t>(static_cast<int64_t>(freq / rate * 4294967296.0));
}

// Deterministic noise, apart from the engine's generators so making sounds never moves the
// game's random sequence.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967296.0f) - 1.0f;
    }
};

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// ---- a sample buffer; a looping one wraps what is written past its end to its start ----

struct Buffer {
    int rate;
    std::vector<float> s;
    bool wrap;
    Buffer(int rate_, double seconds, bool wrap_)
        : rate(rate_), s(static_cast<size_t>(std::llround(seconds * rate_))), wrap(wrap_) {}
    int64_t size() const { return static_cast<int64_t>(s.size()); }
    int64_t At(double seconds) const { return static_cast<int64_t>(std::llround(seconds * rate)); }
    /// Adds `n` samples starting at frame `start` (a loop wraps them round, a one-time sound
    /// drops what falls outside).
    void Mix(int64_t start, const float* x, int64_t n) {
        const int64_t len = size();
        if (len == 0) return;
        if (!wrap) {
            const int64_t from = std::max<int64_t>(0, -start), to = std::min<int64_t>(n, len - start);
            for (int64_t i = from; i < to; ++i) s[static_cast<size_t>(start + i)] += x[i];
            return;
        }
        int64_t pos = ((start % len) + len) % len;
        for (int64_t i = 0; i < n;) {
            const int64_t chunk = std::min(n - i, len - pos);
            float* d = s.data() + pos;
            for (int64_t k = 0; k < chunk; ++k) d[k] += x[i + k];
            i += chunk;
            pos = 0;
        }
    }
};

struct Partial {
    float ratio;      ///< frequency multiple of the note
    float amp;        ///< relative amplitude
    float decay = 0;  ///< extra decay per second on top of the note's (upper partials fade first)
};

/// One note of an instrument.
struct Tone {
    double freq = 440;
    double hold = 0.2;  ///< seconds before the release starts
    float amp = 0.5f;
    float attack = 0.005f;  ///< seconds
    float release = 0.05f;  ///< seconds, linear to silence
    float decay = 0;        ///< exponential decay per second while held (0 sustains)
    double glide = 1;       ///< frequency multiplier reached at the end of the hold (slides)
    float vibratoHz = 0;
    float vibratoDepth = 0;         ///< fraction of the frequency
    std::vector<Partial> partials;  ///< empty: a plain sine
};

void AddTone(Buffer& b, double start, const Tone& t) {
    const int64_t n = b.At(t.hold + t.release);
    if (n <= 0) return;
    const auto count = static_cast<size_t>(n);
    const int64_t holdN = b.At(t.hold);
    const float attackN = std::max(1.0f, t.attack * b.rate);
    const float releaseN = static_cast<float>(std::max<int64_t>(1, n - holdN));

    // The note's envelope, shared by its partials.
    std::vector<float> env(count);
    const float decayMul = std::exp(-t.decay / b.rate);
    float e = t.amp;
    for (int64_t i = 0; i < n; ++i) {
        float a = e;
        if (i < attackN) a *= static_cast<float>(i) / attackN;
        if (i > holdN) a *= std::max(0.0f, 1.0f - static_cast<float>(i - holdN) / releaseN);
        env[static_cast<size_t>(i)] = a;
        e *= decayMul;
    }

    // Only slides and vibrato need the frequency sample by sample.
    const bool moving = t.glide != 1 || t.vibratoDepth > 0;
    std::vector<double> freq;
    if (moving) {
        freq.resize(count);
        const double glideMul = std::pow(t.glide, 1.0 / std::max<int64_t>(1, holdN));
        const uint32_t vibStep = PhaseStep(t.vibratoHz, b.rate);
        uint32_t vib = 0;
        double f = t.freq;
        for (int64_t i = 0; i < n; ++i) {
            freq[static_cast<size_t>(i)] = t.vibratoDepth > 0 ? f * (1.0 + t.vibratoDepth * SineAt(vib)) : f;
            vib += vibStep;
            if (i < holdN) f *= glideMul;
        }
    }

    std::vector<float> out(count, 0.0f);
    const double nyquist = b.rate * 0.45;
    // Never destroyed: a clip may still be in the making on a worker while the program exits.
    static const std::vector<Partial>& kSine = *new std::vector<Partial>{{1, 1, 0}};
    for (const Partial& p : t.partials.empty() ? kSine : t.partials) {
        if (t.freq * p.ratio * std::max(1.0, t.glide) >= nyquist) continue;
        const float partialMul = std::exp(-p.decay / b.rate);
        float pe = p.amp;
        uint32_t phase = 0;
        if (!moving) {
            const uint32_t step = PhaseStep(t.freq * p.ratio, b.rate);
            for (size_t i = 0; i < count; ++i) {
                out[i] += SineAt(phase) * env[i] * pe;
                pe *= partialMul;
                phase += step;
            }
        } else {
            const double k = p.ratio * 4294967296.0 / b.rate;
            for (size_t i = 0; i < count; ++i) {
                out[i] += SineAt(phase) * env[i] * pe;
                pe *= partialMul;
                phase += static_cast<uint32_t>(static_cast<int64_t>(freq[i] * k));
            }
        }
    }
    b.Mix(b.At(start), out.data(), n);
}

/// A burst of filtered noise.
struct Burst {
    double length = 0.05;
    float amp = 0.5f;
    float attack = 0.001f;
    float decay = 40;    ///< exponential decay per second
    float lowpass = 0;   ///< Hz, 0 for none
    float highpass = 0;  ///< Hz, 0 for none
    uint32_t seed = 1;
};

void AddBurst(Buffer& b, double start, const Burst& n) {
    Noise rng(n.seed);
    const int64_t s0 = b.At(start);
    const int64_t len = b.At(n.length);
    const float lpA = n.lowpass > 0 ? 1.0f - std::exp(-6.2831853f * n.lowpass / b.rate) : 1.0f;
    const float hpA = n.highpass > 0 ? 1.0f - std::exp(-6.2831853f * n.highpass / b.rate) : 0.0f;
    const float decayMul = std::exp(-n.decay / b.rate);
    float lp = 0, hpLow = 0, env = 1;
    std::vector<float> out(static_cast<size_t>(std::max<int64_t>(len, 0)));
    for (int64_t i = 0; i < len; ++i) {
        const float time = static_cast<float>(i) / b.rate;
        float x = rng.Next();
        lp += lpA * (x - lp);
        x = lp;
        if (n.highpass > 0) {
            hpLow += hpA * (x - hpLow);
            x -= hpLow;
        }
        float a = env * n.amp;
        if (time < n.attack) a *= time / n.attack;
        // The last 2 ms fade out so a cut burst never clicks.
        const float tail = static_cast<float>(len - i) / (0.002f * b.rate);
        if (tail < 1) a *= tail;
        out[static_cast<size_t>(i)] = x * a;
        env *= decayMul;
    }
    b.Mix(s0, out.data(), len);
}

// ---- whole-buffer processing ----

/// One-pole low-pass. On a loop it runs around twice so the filter state at the start is the
/// one the end leaves behind.
void LowPass(Buffer& b, float hz) {
    const float a = 1.0f - std::exp(-6.2831853f * hz / b.rate);
    float y = 0;
    if (b.wrap)
        for (float x : b.s) y += a * (x - y);
    for (float& x : b.s) {
        y += a * (x - y);
        x = y;
    }
}

/// A feedback echo for a sense of room: y[i] = x[i] + feedback * y[i - delay], of which the
/// echoes (y - x) are mixed in. On a loop the echoes of the end ring on into the start: a few
/// passes round the loop settle the wrapped part (feedback^passes is negligible).
void Echo(Buffer& b, double delaySeconds, float feedback, float mix) {
    const int64_t n = b.size();
    const int64_t d = std::min<int64_t>(std::max<int64_t>(1, b.At(delaySeconds)), n);
    std::vector<float> y(b.s.size(), 0.0f);
    const int passes = b.wrap ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int64_t i = 0; i < n; ++i) {
            float prev = 0;
            if (i >= d) prev = y[static_cast<size_t>(i - d)];
            else if (b.wrap) prev = y[static_cast<size_t>(i - d + n)];
            y[static_cast<size_t>(i)] = b.s[static_cast<size_t>(i)] + feedback * prev;
        }
    for (int64_t i = 0; i < n; ++i) {
        auto k = static_cast<size_t>(i);
        b.s[k] += (y[k] - b.s[k]) * mix;
    }
}

/// Fades a one-time sound's last milliseconds so it ends at silence.
void FadeTail(Buffer& b, double seconds) {
    const int64_t n = std::min<int64_t>(b.size(), b.At(seconds));
    for (int64_t i = 0; i < n; ++i) b.s[static_cast<size_t>(b.size() - 1 - i)] *= static_cast<float>(i) / n;
}

void Normalize(Buffer& b, float peak) {
    float m = 0;
    for (float x : b.s) m = std::max(m, std::fabs(x));
    if (m <= 0) return;
    const float k = peak / m;
    for (float& x : b.s) x *= k;
}

std::shared_ptr<AudioClip> MakeClip(const std::string& name, Buffer&& b) {
    return std::make_shared<AudioClip>(name, 1, b.rate, std::move(b.s));
}

// ---- instruments ----

Tone Bell(double freq, float amp, double hold, float brightness = 1) {
    Tone t;
    t.freq = freq;
    t.amp = amp;
    t.hold = hold;
    t.attack = 0.002f;
    t.release = 0.15f;
    t.decay = 3.2f;
    t.partials = {{1, 1},
                  {2, 0.45f * brightness, 2},
                  {3, 0.22f * brightness, 4},
                  {4.2f, 0.14f * brightness, 6},
                  {5.4f, 0.08f * brightness, 9}};
    return t;
}

Tone Marimba(double freq, float amp, double hold) {
    Tone t;
    t.freq = freq;
    t.amp = amp;
    t.hold = hold;
    t.attack = 0.003f;
    t.release = 0.08f;
    t.decay = 5.5f;
    t.partials = {{1, 1}, {3.93f, 0.3f, 12}, {9.2f, 0.06f, 25}};
    return t;
}

Tone SoftPluck(double freq, float amp, double hold) {
    Tone t;
    t.freq = freq;
    t.amp = amp;
    t.hold = hold;
    t.attack = 0.004f;
    t.release = 0.1f;
    t.decay = 4;
    t.partials = {{1, 1}, {2, 0.28f, 4}, {3, 0.1f, 7}};
    return t;
}

// Hollow, square-like lead (odd partials) for the game's bouncy tune.
Tone Chip(double freq, float amp, double hold) {
    Tone t;
    t.freq = freq;
    t.amp = amp;
    t.hold = hold;
    t.attack = 0.004f;
    t.release = 0.05f;
    t.decay = 3.5f;
    t.partials = {{1, 1}, {3, 0.28f, 3}, {5, 0.12f, 6}, {7, 0.05f, 9}};
    return t;
}

// A pad's partials never change their balance, so one cycle of its wave is summed once into a
// table and read with a single phase: pads are most of the music's notes and run long.
const std::array<float, kTableSize + 1>& PadWave() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        const float amps[] = {1, 0.4f, 0.2f, 0.1f};
        for (int i = 0; i <= kTableSize; ++i) {
            double v = 0;
            for (int h = 0; h < 4; ++h) v += amps[h] * std::sin(6.283185307179586 * (h + 1) * i / kTableSize);
            t[i] = static_cast<float>(v / 1.7);
        }
        return t;
    }();
    return table;
}

void Pad(Buffer& b, double start, double hold, double freq, float amp) {
    const auto& wave = PadWave();
    const int64_t n = b.At(hold + 0.6);
    const float attackN = 0.35f * b.rate;
    const int64_t holdN = b.At(hold);
    const float releaseN = static_cast<float>(std::max<int64_t>(1, n - holdN));
    std::vector<float> env(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        float a = amp * 0.5f;
        if (i < attackN) a *= static_cast<float>(i) / attackN;
        if (i > holdN) a *= 1.0f - static_cast<float>(i - holdN) / releaseN;
        env[static_cast<size_t>(i)] = a;
    }
    std::vector<float> out(static_cast<size_t>(n), 0.0f);
    // A slightly detuned pair beats slowly, which is all the movement a pad needs.
    for (double detune : {0.997, 1.003}) {
        const uint32_t step = PhaseStep(freq * detune, b.rate);
        uint32_t phase = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            const uint32_t idx = phase >> (32 - kTableBits);
            const float frac =
                static_cast<float>(phase & ((1u << (32 - kTableBits)) - 1)) * (1.0f / (1u << (32 - kTableBits)));
            out[i] += (wave[idx] + (wave[idx + 1] - wave[idx]) * frac) * env[i];
            phase += step;
        }
    }
    b.Mix(b.At(start), out.data(), n);
}

Tone Bass(double freq, float amp, double hold) {
    Tone t;
    t.freq = freq;
    t.amp = amp;
    t.hold = hold;
    t.attack = 0.006f;
    t.release = 0.07f;
    t.decay = 1.8f;
    t.partials = {{1, 1}, {2, 0.35f, 2}, {3, 0.12f, 4}};
    return t;
}

void Kick(Buffer& b, double at, float amp) {
    Tone t;
    t.freq = 140;
    t.glide = 45.0 / 140.0;
    t.hold = 0.12;
    t.release = 0.06f;
    t.attack = 0.002f;
    t.decay = 14;
    t.amp = amp;
    AddTone(b, at, t);
}

void Snare(Buffer& b, double at, float amp, uint32_t seed) {
    AddBurst(b, at, {.length = 0.16, .amp = amp, .decay = 24, .lowpass = 6000, .highpass = 900, .seed = seed});
    Tone body;
    body.freq = 190;
    body.hold = 0.06;
    body.decay = 30;
    body.amp = amp * 0.5f;
    AddTone(b, at, body);
}

void Hat(Buffer& b, double at, float amp, uint32_t seed) {
    AddBurst(b, at, {.length = 0.05, .amp = amp, .decay = 70, .highpass = 6500, .seed = seed});
}

void Shaker(Buffer& b, double at, float amp, uint32_t seed) {
    AddBurst(
        b, at,
        {.length = 0.09, .amp = amp, .attack = 0.02f, .decay = 35, .lowpass = 9000, .highpass = 4000, .seed = seed});
}

// ---- music ----

struct Note {
    double beat;  ///< start, in beats from the bar's start
    double beats;
    int midi;
};

struct Chord {
    int bass;                ///< midi of the bass root
    std::vector<int> tones;  ///< pad / arpeggio notes
};

struct Song {
    double bpm;
    int beatsPerBar = 4;
    std::vector<Chord> bars;
    std::vector<std::vector<Note>> melody;  ///< per bar
};

constexpr int C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, B3 = 59;
constexpr int C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
constexpr int C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, Gs5 = 80;
constexpr int C6 = 84, D6 = 86, E6 = 88, F6 = 89, G6 = 91;

double LoopSeconds(const Song& s) { return s.bars.size() * s.beatsPerBar * 60.0 / s.bpm; }

// Calm and dreamy: slow pad, a bell arpeggio, a sparse melody, only a soft shaker.
std::shared_ptr<AudioClip> LoginMusic(const std::string& name) {
    Song s;
    s.bpm = 80;
    s.bars = {
        {C3, {C4, E4, G4, B4}}, {A3 - 12, {A3, C4, E4, G4}}, {F3 - 12, {F3, A3, C4, E4}}, {G3 - 12, {G3, B3, D4, E4}}};
    s.melody = {{{0, 2, E5}, {2, 1, G5}, {3, 1, B5}},
                {{0, 3, C6}, {3, 1, A5}},
                {{0, 2, A5}, {2, 1, G5}, {3, 1, E5}},
                {{0, 2, D5}, {2, 1.5, B4}, {3.5, 0.5, D5}}};
    Buffer b(kMusicRate, LoopSeconds(s), true);
    const double beat = 60.0 / s.bpm;
    for (size_t bar = 0; bar < s.bars.size(); ++bar) {
        const double t0 = bar * s.beatsPerBar * beat;
        const Chord& c = s.bars[bar];
        for (int n : c.tones) Pad(b, t0, s.beatsPerBar * beat - 0.2, Midi(n), 0.07f);
        AddTone(b, t0, Bass(Midi(c.bass), 0.28f, 2 * beat));
        AddTone(b, t0 + 2 * beat, Bass(Midi(c.bass + 7), 0.2f, 2 * beat));
        static const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e)
            AddTone(b, t0 + e * beat / 2, SoftPluck(Midi(c.tones[order[e]] + 12), e % 2 ? 0.06f : 0.08f, beat / 2));
        for (const Note& n : s.melody[bar])
            AddTone(b, t0 + n.beat * beat, Bell(Midi(n.midi), 0.22f, n.beats * beat, 0.7f));
        for (int q = 0; q < 4; ++q) Shaker(b, t0 + (q + 0.5) * beat, 0.03f, 100 + static_cast<uint32_t>(bar * 4 + q));
    }
    LowPass(b, 5000);
    Echo(b, beat * 0.75, 0.35f, 0.5f);
    Normalize(b, 0.5f);
    return MakeClip(name, std::move(b));
}

// Cheerful: marimba tune over I-V-vi-IV, walking bass, soft kick, hats and claps.
std::shared_ptr<AudioClip> MenuMusic(const std::string& name) {
    Song s;
    s.bpm = 124;
    s.bars = {{C3, {C4, E4, G4}}, {G3 - 12, {B3, D4, G4}}, {A3 - 12, {A3, C4, E4}}, {F3 - 12, {A3, C4, F4}},
              {C3, {C4, E4, G4}}, {G3 - 12, {B3, D4, G4}}, {F3 - 12, {A3, C4, F4}}, {G3 - 12, {B3, D4, G4}}};
    s.melody = {{{0, 1, E5}, {1, 1, G5}, {2, 1.5, C6}, {3.5, 0.5, B5}},
                {{0, 1, D6}, {1, 1, B5}, {2, 2, G5}},
                {{0, 1, A5}, {1, 1, C6}, {2, 1, E6}, {3, 1, D6}},
                {{0, 1.5, C6}, {1.5, 0.5, A5}, {2, 2, F5}},
                {{0, 0.5, E5}, {0.5, 0.5, F5}, {1, 1, G5}, {2, 1, E5}, {3, 1, C5}},
                {{0, 1, D5}, {1, 1, G5}, {2, 1, B5}, {3, 1, D6}},
                {{0, 1, C6}, {1, 1, A5}, {2, 1, F5}, {3, 1, A5}},
                {{0, 1, B5}, {1, 1, D6}, {2, 2, G5}}};
    Buffer b(kMusicRate, LoopSeconds(s), true);
    const double beat = 60.0 / s.bpm;
    for (size_t bar = 0; bar < s.bars.size(); ++bar) {
        const double t0 = bar * s.beatsPerBar * beat;
        const Chord& c = s.bars[bar];
        for (int n : c.tones) Pad(b, t0, s.beatsPerBar * beat - 0.15, Midi(n), 0.045f);
        static const int walk[4] = {0, 7, 12, 7};
        for (int q = 0; q < 4; ++q) AddTone(b, t0 + q * beat, Bass(Midi(c.bass + walk[q]), 0.26f, beat * 0.8));
        for (const Note& n : s.melody[bar]) {
            AddTone(b, t0 + n.beat * beat, Marimba(Midi(n.midi), 0.26f, n.beats * beat));
            AddTone(b, t0 + n.beat * beat, Marimba(Midi(n.midi - 12), 0.08f, n.beats * beat));
        }
        Kick(b, t0, 0.32f);
        Kick(b, t0 + 2 * beat, 0.28f);
        Snare(b, t0 + beat, 0.09f, 200 + static_cast<uint32_t>(bar));
        Snare(b, t0 + 3 * beat, 0.09f, 300 + static_cast<uint32_t>(bar));
        for (int e = 0; e < 8; ++e)
            Hat(b, t0 + e * beat / 2, e % 2 ? 0.05f : 0.03f, 400 + static_cast<uint32_t>(bar * 8 + e));
    }
    LowPass(b, 7000);
    Echo(b, beat * 0.5, 0.25f, 0.35f);
    Normalize(b, 0.5f);
    return MakeClip(name, std::move(b));
}

// Bright and busy, for concentrating on the swing: a bouncy minor riff with an E turnaround.
std::shared_ptr<AudioClip> GameMusic(const std::string& name) {
    Song s;
    s.bpm = 132;
    s.bars = {{A3 - 12, {A3, C4, E4}}, {F3 - 12, {A3, C4, F4}}, {C3, {G3, C4, E4}},      {G3 - 12, {G3, B3, D4}},
              {A3 - 12, {A3, C4, E4}}, {F3 - 12, {A3, C4, F4}}, {G3 - 12, {G3, B3, D4}}, {E3 - 12, {Gs5 - 24, B3, E4}}};
    const std::vector<Note> riffAm = {{0, .5, A5}, {.5, .5, C6}, {1, .5, E6},  {1.5, .5, C6},
                                      {2, .5, A5}, {3, .5, E5},  {3.5, .5, G5}};
    const std::vector<Note> riffF = {{0, .5, A5}, {.5, .5, C6}, {1, .5, A5},  {1.5, .5, F5},
                                     {2, 1, C6},  {3, .5, A5},  {3.5, .5, C6}};
    s.melody = {riffAm,
                riffF,
                {{0, .5, E6}, {.5, .5, D6}, {1, .5, C6}, {1.5, .5, G5}, {2, 1, E5}, {3, .5, G5}, {3.5, .5, C6}},
                {{0, 1, D6}, {1, .5, B5}, {1.5, .5, G5}, {2, 1, D5}, {3, .5, G5}, {3.5, .5, B5}},
                riffAm,
                {{0, .5, A5}, {.5, .5, C6}, {1, .5, F6}, {1.5, .5, C6}, {2, 1, A5}, {3, .5, F5}, {3.5, .5, A5}},
                {{0, .5, B5}, {.5, .5, D6}, {1, .5, G6}, {1.5, .5, D6}, {2, .5, B5}, {2.5, .5, G5}, {3, 1, D6}},
                {{0, .5, Gs5}, {.5, .5, B5}, {1, .5, E6}, {1.5, .5, B5}, {2, 1, Gs5}, {3, 1, B5}}};
    Buffer b(kMusicRate, LoopSeconds(s), true);
    const double beat = 60.0 / s.bpm;
    for (size_t bar = 0; bar < s.bars.size(); ++bar) {
        const double t0 = bar * s.beatsPerBar * beat;
        const Chord& c = s.bars[bar];
        for (int n : c.tones) Pad(b, t0, s.beatsPerBar * beat - 0.15, Midi(n), 0.035f);
        for (int e = 0; e < 8; ++e)
            AddTone(b, t0 + e * beat / 2, Bass(Midi(c.bass + (e % 2 ? 12 : 0)), e % 2 ? 0.16f : 0.24f, beat * 0.4));
        for (const Note& n : s.melody[bar])
            AddTone(b, t0 + n.beat * beat, Chip(Midi(n.midi), 0.16f, n.beats * beat * 0.8));
        for (int q = 0; q < 4; ++q) Kick(b, t0 + q * beat, 0.3f);
        Snare(b, t0 + beat, 0.1f, 500 + static_cast<uint32_t>(bar));
        Snare(b, t0 + 3 * beat, 0.1f, 600 + static_cast<uint32_t>(bar));
        for (int e = 0; e < 8; ++e) Hat(b, t0 + (e + 0.5) * beat / 2, 0.045f, 700 + static_cast<uint32_t>(bar * 8 + e));
    }
    LowPass(b, 7500);
    Echo(b, beat * 0.75, 0.22f, 0.3f);
    Normalize(b, 0.5f);
    return MakeClip(name, std::move(b));
}

// ---- effects ----

std::shared_ptr<AudioClip> HoverTick(const std::string& name) {
    Buffer b(kSfxRate, 0.06, false);
    Tone t;
    t.freq = 2300;
    t.hold = 0.04;
    t.release = 0.01f;
    t.attack = 0.001f;
    t.decay = 70;
    t.amp = 0.6f;
    t.partials = {{1, 1}, {2.7f, 0.25f, 40}};
    AddTone(b, 0, t);
    AddBurst(b, 0, {.length = 0.008, .amp = 0.2f, .decay = 300, .highpass = 4000, .seed = 11});
    FadeTail(b, 0.005);
    Normalize(b, 0.4f);
    return MakeClip(name, std::move(b));
}

std::shared_ptr<AudioClip> ButtonClick(const std::string& name, double pitch, float peak) {
    Buffer b(kSfxRate, 0.14, false);
    Tone pop;
    pop.freq = 1100 * pitch;
    pop.glide = 0.6;
    pop.hold = 0.07;
    pop.release = 0.04f;
    pop.attack = 0.001f;
    pop.decay = 32;
    pop.amp = 0.7f;
    pop.partials = {{1, 1}, {2, 0.2f, 30}};
    AddTone(b, 0, pop);
    Tone fifth = pop;
    fifth.freq = 1650 * pitch;
    fifth.amp = 0.25f;
    fifth.decay = 50;
    AddTone(b, 0.012, fifth);
    AddBurst(b, 0, {.length = 0.006, .amp = 0.35f, .decay = 400, .highpass = 2500, .seed = 12});
    FadeTail(b, 0.01);
    Normalize(b, peak);
    return MakeClip(name, std::move(b));
}

std::shared_ptr<AudioClip> LandingThud(const std::string& name) {
    Buffer b(kSfxRate, 0.5, false);
    Tone boom;
    boom.freq = 130;
    boom.glide = 50.0 / 130.0;
    boom.hold = 0.3;
    boom.release = 0.15f;
    boom.attack = 0.002f;
    boom.decay = 9;
    boom.amp = 1;
    boom.partials = {{1, 1}, {2, 0.2f, 10}};
    AddTone(b, 0, boom);
    Tone knock;
    knock.freq = 310;
    knock.hold = 0.08;
    knock.release = 0.04f;
    knock.attack = 0.001f;
    knock.decay = 32;
    knock.amp = 0.45f;
    knock.partials = {{1, 1}, {2.3f, 0.5f, 20}, {3.9f, 0.3f, 40}};
    AddTone(b, 0, knock);
    AddBurst(b, 0, {.length = 0.2, .amp = 0.6f, .decay = 25, .lowpass = 900, .seed = 13});
    FadeTail(b, 0.03);
    Normalize(b, 0.85f);
    return MakeClip(name, std::move(b));
}

// Level 1..6: a grace note a fourth below, then the chime; each level a scale step higher,
// with more sparkle, and from level 4 an octave echo on top.
std::shared_ptr<AudioClip> PerfectChime(const std::string& name, int level) {
    static const int notes[6] = {C5, D5, E5, G5, A5, C6};
    const int note = notes[std::clamp(level, 1, 6) - 1];
    const float bright = 0.6f + 0.15f * level;
    Buffer b(kSfxRate, 1.0, false);
    AddTone(b, 0, Bell(Midi(note - 5), 0.35f, 0.08, bright));
    AddTone(b, 0.07, Bell(Midi(note), 0.7f, 0.55, bright));
    AddTone(b, 0.07, Bell(Midi(note + 7), 0.12f + 0.03f * level, 0.4, bright));
    if (level >= 4) AddTone(b, 0.16, Bell(Midi(note + 12), 0.1f * (level - 2), 0.4, bright));
    AddBurst(b, 0.07,
             {.length = 0.12,
              .amp = 0.02f * level,
              .decay = 30,
              .highpass = 7000,
              .seed = 20u + static_cast<uint32_t>(level)});
    FadeTail(b, 0.1);
    Normalize(b, 0.7f);
    return MakeClip(name, std::move(b));
}

// The "wah wah wah wahhh" of a lost game: four falling brass-like notes, the last one wobbling.
std::shared_ptr<AudioClip> FailJingle(const std::string& name) {
    Buffer b(kSfxRate, 2.1, false);
    const int notes[4] = {G4 - 5, G4 - 6, G4 - 7, G4 - 8};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.freq = Midi(notes[i]);
        t.hold = i < 3 ? 0.3 : 0.85;
        t.release = i < 3 ? 0.06f : 0.3f;
        t.attack = 0.04f;
        t.decay = i < 3 ? 1.5f : 1.2f;
        t.glide = i < 3 ? 0.99 : 0.96;
        t.vibratoHz = i < 3 ? 0 : 5.5f;
        t.vibratoDepth = i < 3 ? 0 : 0.012f;
        t.amp = 0.5f;
        t.partials = {{1, 1}, {2, 0.6f, 1}, {3, 0.4f, 2}, {4, 0.25f, 3}, {5, 0.15f, 4}, {6, 0.08f, 5}};
        AddTone(b, i * 0.38, t);
    }
    LowPass(b, 1800);
    FadeTail(b, 0.1);
    Normalize(b, 0.55f);  // held notes: as loud as the short effects at a lower peak
    return MakeClip(name, std::move(b));
}

// A rising major arpeggio into a held chord with a high sparkle.
std::shared_ptr<AudioClip> WinJingle(const std::string& name) {
    Buffer b(kSfxRate, 2.0, false);
    const int run[4] = {C5, E5, G5, C6};
    for (int i = 0; i < 4; ++i) AddTone(b, i * 0.11, Marimba(Midi(run[i]), 0.45f, 0.12));
    const double chordAt = 0.44;
    for (int n : {C5, E5, G5, C6}) AddTone(b, chordAt, Bell(Midi(n), 0.3f, 1.1, 1.1f));
    Tone brass;
    brass.freq = Midi(C4);
    brass.hold = 1.0;
    brass.release = 0.35f;
    brass.attack = 0.03f;
    brass.decay = 1.2f;
    brass.amp = 0.2f;
    brass.partials = {{1, 1}, {2, 0.5f, 1}, {3, 0.3f, 2}, {4, 0.15f, 3}};
    AddTone(b, chordAt, brass);
    for (int i = 0; i < 5; ++i)
        AddTone(b, chordAt + 0.1 + i * 0.07, Bell(Midi(C6 + 7 + (i % 2) * 5), 0.08f, 0.1, 1.2f));
    FadeTail(b, 0.15);
    Normalize(b, 0.75f);
    return MakeClip(name, std::move(b));
}

// The hook letting go: a latch snap, a metal ping and a small clunk, then the spring's echo.
std::shared_ptr<AudioClip> CraneRelease(const std::string& name) {
    Buffer b(kSfxRate, 0.25, false);
    AddBurst(b, 0, {.length = 0.012, .amp = 0.9f, .decay = 250, .highpass = 3000, .seed = 31});
    Tone ping;
    ping.freq = 1800;
    ping.hold = 0.12;
    ping.release = 0.05f;
    ping.attack = 0.001f;
    ping.decay = 38;
    ping.amp = 0.35f;
    ping.partials = {{1, 1}, {2.76f, 0.5f, 20}, {5.4f, 0.25f, 40}};
    AddTone(b, 0.002, ping);
    Tone clunk;
    clunk.freq = 180;
    clunk.glide = 0.8;
    clunk.hold = 0.06;
    clunk.release = 0.04f;
    clunk.attack = 0.001f;
    clunk.decay = 30;
    clunk.amp = 0.5f;
    AddTone(b, 0, clunk);
    AddBurst(b, 0.035, {.length = 0.008, .amp = 0.35f, .decay = 300, .highpass = 3500, .seed = 32});
    FadeTail(b, 0.02);
    Normalize(b, 0.6f);
    return MakeClip(name, std::move(b));
}

// The combo lost: a soft two-note fall (a minor third down) with a muted knock under it, short
// enough not to cover the landing that caused it.
std::shared_ptr<AudioClip> ComboLost(const std::string& name) {
    Buffer b(kSfxRate, 0.5, false);
    Tone hi = SoftPluck(Midi(E5), 0.45f, 0.08);
    hi.glide = 0.98;
    AddTone(b, 0, hi);
    Tone lo = SoftPluck(Midi(C5 + 1), 0.5f, 0.2);
    lo.glide = 0.94;
    lo.vibratoHz = 6;
    lo.vibratoDepth = 0.01f;
    AddTone(b, 0.11, lo);
    AddBurst(b, 0, {.length = 0.05, .amp = 0.15f, .decay = 60, .lowpass = 700, .seed = 41});
    LowPass(b, 3500);
    FadeTail(b, 0.05);
    Normalize(b, 0.5f);
    return MakeClip(name, std::move(b));
}

// Passing the best height: a quick rising fanfare (fifth, octave, tenth) over a held major
// chord, with a sparkle on top.
std::shared_ptr<AudioClip> RecordFanfare(const std::string& name) {
    Buffer b(kSfxRate, 1.6, false);
    const int run[4] = {G4, C5, E5, G5};
    for (int i = 0; i < 4; ++i) AddTone(b, i * 0.08, Chip(Midi(run[i]), 0.3f, 0.07));
    const double chordAt = 0.32;
    for (int n : {C5, E5, G5, C6}) AddTone(b, chordAt, Bell(Midi(n), 0.28f, 0.8, 1.2f));
    for (int i = 0; i < 6; ++i) AddTone(b, chordAt + 0.06 * i, Bell(Midi(C6 + 4 + (i % 3) * 3), 0.07f, 0.08, 1.3f));
    AddBurst(b, chordAt, {.length = 0.25, .amp = 0.05f, .decay = 12, .highpass = 6000, .seed = 42});
    FadeTail(b, 0.15);
    Normalize(b, 0.72f);
    return MakeClip(name, std::move(b));
}

std::string LastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

const std::vector<std::string>& GameSoundPaths() {
    static const std::vector<std::string> paths = {
        "Audios/SFX/yx1",      "Audios/UI/按钮点击",    "Audios/UI/开始游戏",  "Audios/SFX/房子落地",
        "Audios/SFX/松开",     "Audios/SFX/完美_1",     "Audios/SFX/完美_2",   "Audios/SFX/完美_3",
        "Audios/SFX/完美_4",   "Audios/SFX/完美_5",     "Audios/SFX/完美_6",   "Audios/SFX/失败",
        "Audios/SFX/胜利",     "Audios/music/登录界面", "Audios/music/主界面", "Audios/music/游戏界面",
        "Audios/SFX/连击中断", "Audios/SFX/新纪录",
    };
    return paths;
}

std::shared_ptr<AudioClip> GenerateGameSound(const std::string& path) {
    const std::string name = LastSegment(path);
    if (name == "yx1") return HoverTick(name);
    if (name == "按钮点击") return ButtonClick(name, 1.0, 0.55f);
    if (name == "开始游戏") return ButtonClick(name, 1.33, 0.65f);
    if (name == "房子落地") return LandingThud(name);
    if (name == "松开") return CraneRelease(name);
    if (name.rfind("完美_", 0) == 0) return PerfectChime(name, std::stoi(name.substr(name.rfind('_') + 1)));
    if (name == "失败") return FailJingle(name);
    if (name == "胜利") return WinJingle(name);
    if (name == "连击中断") return ComboLost(name);
    if (name == "新纪录") return RecordFanfare(name);
    if (name == "登录界面") return LoginMusic(name);
    if (name == "主界面") return MenuMusic(name);
    if (name == "游戏界面") return GameMusic(name);
    return nullptr;
}

std::vector<GeneratedSound> GenerateGameSounds() {
    std::vector<GeneratedSound> out;
    for (const std::string& path : GameSoundPaths()) out.push_back({path, GenerateGameSound(path)});
    return out;
}

}  // namespace hs::assets
