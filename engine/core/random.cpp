/*
 * Draws numbers from two separate sources. One is a shared engine, created on first use with a
 * fixed seed, which advances with its draws; the other mixes a seed or system entropy with a
 * counter and builds a new engine per draw. Setting that seed restarts the counter, so the same
 * calls repeat the same values.
 */
#include "engine/core/random.h"

#include <random>
#include <stdexcept>
#include <string>

namespace hs {

namespace {
std::mt19937& Engine() {
    static std::mt19937 g(5489u);
    return g;
}
uint64_t g_seed = 0;
uint64_t g_counter = 0;

uint64_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::mt19937_64 Fresh() {
    uint64_t s;
    if (g_seed != 0) {
        uint64_t st = g_seed + (g_counter++) * 0x632BE59BD9B4E019ull;
        s = SplitMix(st);
    } else {
        static std::random_device rd;
        uint64_t st = (uint64_t(rd()) << 32) ^ rd() ^ (g_counter++ * 0x9E3779B97F4A7C15ull);
        s = SplitMix(st);
    }
    return std::mt19937_64(s);
}
}  // namespace

void Random::Seed(uint32_t seed) { Engine().seed(seed); }

float Random::Unit() {
    uint32_t u = Engine()();
    // Dividing by the largest 32-bit value is what makes 1 reachable.
    return static_cast<float>(static_cast<double>(u) / 4294967295.0);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Engine());
}

float Random::Range(float min, float max) { return min + (max - min) * Unit(); }

double FreshRandom::Unit() {
    auto g = Fresh();
    // Keeps the top 53 bits, which a double holds exactly, so the result stays below 1.
    return static_cast<double>(g() >> 11) * (1.0 / 9007199254740992.0);
}

int FreshRandom::Between(int a, int b) {
    if (a > b)
        throw std::invalid_argument("FreshRandom::Between: a (" + std::to_string(a) + ") > b (" + std::to_string(b) +
                                    ")");
    if (a == b) return a;
    auto g = Fresh();
    std::uniform_int_distribution<int64_t> d(a, int64_t(b) - 1);
    return static_cast<int>(d(g));
}

uint64_t FreshRandom::seed() { return g_seed; }

void FreshRandom::SetSeed(uint64_t seed) {
    g_seed = seed;
    g_counter = 0;
}

}  // namespace hs
