#pragma once

#include <cstdint>

namespace kestrova {

// Seeded uniform generator (xoshiro128**). The same seed gives the same sequence on every
// machine, which the headless host's determinism rests on.
class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // Integer in [a, b); never b. Returns a when b <= a.
    int Range(int a, int b);
    // Float in [a, b]; both ends can come up.
    float Range(float a, float b);
    // Float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    uint32_t NextU32();

private:
    uint32_t s_[4];
};

}  // namespace kestrova
