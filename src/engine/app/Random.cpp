/*
 * Keeps one process-wide four-word state that each raw draw advances, and derives integers, floats
 * and disc points from those draws. Seeding and restoring replace the whole state. Integer ranges
 * and disc points may reject and redraw, so the number of draws per call varies, and adding or
 * reordering calls shifts all later results.
 */
#include "engine/app/Random.h"

#include <algorithm>

namespace Engine {

namespace {
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The mixer is a bijection and its counter differs between the two calls, so a and b differ and
// the state cannot be all zero.
Random::State Seeded(std::uint64_t seed) {
    Random::State s{};
    const std::uint64_t a = SplitMix64(seed);
    const std::uint64_t b = SplitMix64(seed);
    s = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
         static_cast<std::uint32_t>(b >> 32)};
    return s;
}

// k must be 1 to 31, since a shift by 32 is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
std::uint32_t Below(std::uint32_t bound) {
    // The high word is the result and the low word decides rejection. With bound 6 the threshold
    // is 2^32 mod 6 = 4, so low words 0 to 3 are redrawn and each result is left with equally many
    // draws.
    std::uint64_t m = static_cast<std::uint64_t>(Random::NextUInt()) * bound;
    auto low = static_cast<std::uint32_t>(m);
    if (low < bound) {
        const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Random::NextUInt()) * bound;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<std::uint32_t>(m >> 32);
}
} // namespace

Random::State Random::s_state = Seeded(0);

void Random::InitState(std::uint64_t seed) {
    s_state = Seeded(seed);
}

void Random::SetState(const State& state) {
    // The all-zero state is the generator's one fixed point.
    s_state = (state == State{}) ? Seeded(0) : state;
}

std::uint32_t Random::NextUInt() {
    State& s = s_state;
    const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    if (min < max) {
        // The difference is taken in 64 bits because it can exceed an int: INT_MIN to INT_MAX
        // gives 4294967295, which still fits the unsigned span.
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
    }
    // Range(5, 2) has span 3 and gives 5, 4 or 3.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(min) - max);
    return static_cast<int>(static_cast<std::int64_t>(min) - Below(span));
}

float Random::Value01() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    const float v = min + (max - min) * Value01();
    // Rounding may step one ulp past an end.
    return min <= max ? std::clamp(v, min, max) : std::clamp(v, max, min);
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

} // namespace Engine
