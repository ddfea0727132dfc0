#pragma once
// The main loop. It runs frames in the order of FramePhase; a headless run uses
// the same loop with a virtual clock and a fixed frame time.
#include "engine/app/FramePhase.h"
#include "engine/app/Time.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

// Handle of one phase handler; 0 is never a valid handle.
using PhaseHandlerId = std::uint64_t;

class AppLoop {
public:
    using Handler = std::function<void()>;

    AppLoop();

    // Registers fn to run in the phase, ordered by priority (lower first, ties
    // in registration order). Safe to call from inside a handler: takes effect
    // from the next time that phase runs.
    PhaseHandlerId AddHandler(FramePhase phase, Handler fn, int priority = 0);
    void RemoveHandler(PhaseHandlerId id);

    // Advances the clock by one frame and runs every phase once (fixed phases
    // zero or more times, by the accumulator).
    void RunFrame();
    // Headless: frame delta taken from the virtual clock's fixed frame time.
    void RunFrames(std::uint64_t count);

    // A platform (window or headless driver) asks the loop to stop after the current frame.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    EngineTime& Time() { return _time; }
    const EngineTime& Time() const { return _time; }

    // The loop in use by the running application; set by the constructor of the
    // first live loop and cleared by its destructor.
    static AppLoop* Current();

private:
    void RunPhase(FramePhase phase);
    struct Entry { PhaseHandlerId id; int priority; std::uint64_t order; Handler fn; };
    std::vector<Entry> _phases[static_cast<int>(FramePhase::Count)];
    std::vector<Entry> _pendingAdds;
    std::vector<PhaseHandlerId> _pendingRemoves;
    bool _running = false;
    PhaseHandlerId _nextId = 1;
    std::uint64_t _order = 0;
    bool _quitRequested = false;
    EngineTime _time;
};

} // namespace Engine
