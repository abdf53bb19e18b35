/*
 * Expands a 64-bit seed into four state words with SplitMix and steps them in NextU32, from which
 * both Range overloads draw. Results depend on the number and order of draws since Seed.
 */
#include "platform/core/Random.h"

namespace kestrova {

namespace {
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t state = seed;
    // The mixing is one-to-one and `state` differs between the two calls, so `a` and `b` differ
    // and the four words are never all zero, a state NextU32 could not leave.
    uint64_t a = SplitMix(state);
    uint64_t b = SplitMix(state);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    // 64 bits hold b - a without overflow. For a span of 10, `limit` is 4294967290 and the top six
    // draws are rejected.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps every value equally likely.
    uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = NextU32();
    } while (draw >= limit);
    return static_cast<int>(a + static_cast<int64_t>(draw % span));
}

float Random::Range(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    float unit = static_cast<float>(NextU32() >> 8) / 16777215.0f;
    return a + (b - a) * unit;
}

}  // namespace kestrova
