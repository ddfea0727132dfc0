#pragma once
// The main loop. It runs frames in the order of FramePhase; a headless run uses
// the same loop with a virtual clock and a fixed frame time.
//
// One frame: advance the clock; Input; due delayed calls, then the Timers
// handlers; zero or more fixed steps (FixedPhysics, FixedTriggers,
// FixedRoutines each), by an accumulator of scaled time; Update; Simulation;
// Late; LateRoutines; Render; Audio.
#include "engine/app/Application.h"
#include "engine/app/DelayedCalls.h"
#include "engine/app/FramePhase.h"
#include "engine/app/QualitySettings.h"
#include "engine/app/Time.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Handle of one phase handler; 0 is never a valid handle.
using PhaseHandlerId = std::uint64_t;

class AppLoop {
public:
    using Handler = std::function<void()>;

    AppLoop();
    ~AppLoop();
    AppLoop(const AppLoop&) = delete;
    AppLoop& operator=(const AppLoop&) = delete;

    // Registers fn to run in the phase, ordered by priority (lower first, ties
    // in registration order). Safe to call from inside a handler: takes effect
    // from the next time that phase runs.
    PhaseHandlerId AddHandler(FramePhase phase, Handler fn, int priority = 0);
    // Removes a handler; one removed while its phase runs is not called again,
    // even later in the same pass. Unknown ids are ignored.
    void RemoveHandler(PhaseHandlerId id);

    // Advances the clock by one frame and runs every phase once (fixed phases
    // zero or more times, by the accumulator).
    void RunFrame();
    // Runs count frames, stopping early once a quit was requested.
    void RunFrames(std::uint64_t count);

    // A platform (window or headless driver) asks the loop to stop after the current frame.
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Whether anything shows what the frames produce (false for a headless run): work that only
    // changes what is seen, such as moving effect particles, may be left out when nothing is.
    bool FramesShown() const { return _framesShown; }
    void SetFramesShown(bool shown) { _framesShown = shown; }

    EngineTime& Time() { return _time; }
    const EngineTime& Time() const { return _time; }
    // Seconds since the Unix epoch, for times that are stored and compared across runs: the
    // system clock, or on the virtual clock VirtualEpoch plus the run's unscaled time, so that
    // seeded runs store the same values.
    std::int64_t UnixSeconds() const;
    // Where the virtual clock's calendar starts (2026-01-01 00:00 UTC).
    static constexpr std::int64_t VirtualEpoch = 1767225600;
    // Calls on game time, run at the start of FramePhase::Timers.
    DelayedCalls& Delayed() { return _delayed; }
    Application& App() { return _app; }
    QualitySettings& Quality() { return _quality; }
    // The phase being run, or FramePhase::Count between frames.
    FramePhase CurrentPhase() const { return _currentPhase; }

    // A per-loop service of a higher module (the reactive dispatcher, the
    // scene runner), built as T(AppLoop&) on first use and destroyed with the
    // loop, newest first.
    template <class T> T& Extension();

    // The loop in use by the running application; set by the constructor of the
    // first live loop and cleared by its destructor.
    static AppLoop* Current();

private:
    void RunPhase(FramePhase phase);
    void ApplyPending(FramePhase phase);
    float NextUnscaledDelta();

    struct Entry {
        PhaseHandlerId id; // 0 once removed while its phase was running
        int priority;
        std::uint64_t order;
        Handler fn;
        FramePhase phase;
    };
    std::vector<Entry> _phases[static_cast<int>(FramePhase::Count)];
    std::vector<Entry> _pendingAdds;
    std::size_t _tombstones = 0; // entries removed while running, erased when their phase runs next
    bool _running = false;
    PhaseHandlerId _nextId = 1;
    std::uint64_t _order = 0;
    bool _quitRequested = false;
    bool _framesShown = true;
    EngineTime _time;
    DelayedCalls _delayed;
    Application _app{*this};
    QualitySettings _quality;
    FramePhase _currentPhase = FramePhase::Count;
    std::chrono::steady_clock::time_point _lastFrameClock{};
    bool _clockStarted = false;

    struct ExtensionSlot {
        const void* key;
        std::shared_ptr<void> object;
    };
    std::vector<ExtensionSlot> _extensions;
    template <class T> static inline const char s_extensionKey = 0;
};

template <class T> T& AppLoop::Extension() {
    for (auto& slot : _extensions)
        if (slot.key == &s_extensionKey<T>) return *static_cast<T*>(slot.object.get());
    auto object = std::make_shared<T>(*this);
    T& ref = *object;
    _extensions.push_back({&s_extensionKey<T>, std::move(object)});
    return ref;
}

} // namespace Engine
