#pragma once
// Engine time values: frame delta, unscaled delta, fixed delta, game time.
// The real clock feeds frames in windowed runs; headless runs use a virtual
// clock that advances by a fixed frame time.
#include <cstdint>

namespace Engine {

struct EngineTime {
    // Seconds of the last frame, after the engine's time scale.
    float DeltaTime = 1.0f / 60.0f;
    // Seconds of the last frame, before the time scale.
    float UnscaledDeltaTime = 1.0f / 60.0f;
    // Seconds of one fixed step.
    float FixedDeltaTime = 0.02f;
    // Engine time scale (not the game's pause multiplier).
    float TimeScale = 1.0f;
    // Game time: the sum of scaled frame deltas since start, in seconds.
    double GameTime = 0.0;
    // Unscaled time since start.
    double RealTime = 0.0;
    // Fixed-step accumulator (seconds not yet consumed by fixed steps).
    double FixedAccumulator = 0.0;
    // Number of frames run so far; the frame being run while phases execute.
    std::uint64_t FrameCount = 0;
    // Number of fixed steps run so far.
    std::uint64_t FixedStepCount = 0;
    // Largest frame delta taken at once, so a stall does not run hundreds of fixed steps.
    float MaximumDeltaTime = 1.0f / 3.0f;
    // When true, each frame lasts VirtualFrameTime regardless of the wall clock.
    bool VirtualClock = true;
    float VirtualFrameTime = 1.0f / 60.0f;
};

} // namespace Engine
