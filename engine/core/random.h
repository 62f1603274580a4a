// The two random generators. Random is the engine's shared, seedable generator (unit values in
// the closed range [0, 1], integer ranges without the upper bound). FreshRandom draws each value
// from a freshly seeded generator, so successive calls are independent of each other and of
// Random's sequence. Main thread only.
#pragma once

#include <cstdint>

namespace hs {

struct Random {
    static void Seed(uint32_t seed);
    /// Uniform float in [0, 1], both ends possible.
    static float Unit();
    /// Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [min, max], both ends possible.
    static float Range(float min, float max);
};

struct FreshRandom {
    /// Uniform double in [0, 1).
    static double Unit();
    /// Uniform integer with a <= result < b; a when a == b. Throws std::invalid_argument if a > b.
    static int Between(int a, int b);
    /// Makes the fresh generators deterministic (tests, seeded autoplay); 0 returns to entropy.
    static void SetSeed(uint64_t seed);
    /// The seed set last; 0 while the values come from entropy.
    static uint64_t seed();
};

}  // namespace hs
