#pragma once
// The particles' own random stream (xorshift32, seeded through a splitmix step).
// Effects draw only from it, never from the shared gameplay generator, so a
// seeded match plays out the same with effects on or off.
#include <cstdint>

namespace Engine::Particles {

class RandomStream {
public:
    explicit RandomStream(std::uint32_t seed = 1) { Seed(seed); }

    void Seed(std::uint32_t seed) {
        std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        _state = static_cast<std::uint32_t>(z ^ (z >> 31));
        if (_state == 0) _state = 0x6D2B79F5u;
    }
    std::uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    // In [0, 1).
    float Value01() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // In [min, max).
    float Range(float min, float max) { return min + (max - min) * Value01(); }

private:
    std::uint32_t _state = 1;
};

} // namespace Engine::Particles
