#pragma once
// The engine's shared seeded random generator (xoshiro128**, seeded through
// splitmix64). Every random draw of the game goes through it, on the main
// thread only, so a seeded run repeats exactly.
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace Engine {

class Random {
public:
    // The generator's whole state, to save and restore a sequence.
    using State = std::array<std::uint32_t, 4>;

    // Restarts the sequence from seed. Before any call the seed is 0.
    static void InitState(std::uint64_t seed);
    static State GetState() { return s_state; }
    static void SetState(const State& state);

    // Integer in [min, max); when max < min, in (max, min]; min when equal.
    static int Range(int min, int max);
    // Float in [min, max], both ends included.
    static float Range(float min, float max);
    // Float in [0, 1], both ends included.
    static float Value01();
    // Uniform point in the unit disc.
    static glm::vec2 InsideUnitCircle();
    // Next raw 32-bit draw.
    static std::uint32_t NextUInt();

    // Seed 0.
    static void ResetForTests() { InitState(0); }

private:
    static State s_state;
};

} // namespace Engine
