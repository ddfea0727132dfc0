/*
 * Drives each frame as a fixed sequence of phases, every phase calling its own sorted list of
 * handlers. While a frame runs, the lists are not resized by handlers: additions wait in
 * _pendingAdds and removals only zero an entry's id, until ApplyPending settles both just before
 * that phase runs again. RunFrame advances the clock before the first phase, so all handlers of a
 * frame see the same game time.
 */
#include "engine/app/AppLoop.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

namespace {
AppLoop* g_current = nullptr;

// Accumulated float deltas drift below exact multiples of the fixed step;
// without slack a step due at 0.1 s can slip a whole frame.
constexpr double kFixedStepTolerance = 1e-6;
} // namespace

// A loop built while another is current does not take over later, even once the first is
// destroyed.
AppLoop::AppLoop() {
    if (!g_current) g_current = this;
}

// The extensions go while the handler lists and Current() still work, since their destructors may
// use both.
AppLoop::~AppLoop() {
    // Extensions unhook their handlers from this loop, newest first.
    while (!_extensions.empty())
        _extensions.pop_back();
    if (g_current == this) g_current = nullptr;
}

AppLoop* AppLoop::Current() {
    return g_current;
}

PhaseHandlerId AppLoop::AddHandler(FramePhase phase, Handler fn, int priority) {
    if (phase == FramePhase::Count)
        throw std::invalid_argument("AppLoop::AddHandler: FramePhase::Count is no phase");
    if (!fn) throw std::invalid_argument("AppLoop::AddHandler: empty handler");
    Entry e{_nextId++, priority, _order++, std::move(fn), phase};
    const PhaseHandlerId id = e.id;
    _pendingAdds.push_back(std::move(e));
    // During a frame the entry waits for its phase: added from Update, a Late handler still runs
    // this frame, an Update handler only in the next.
    if (!_running) ApplyPending(phase);
    return id;
}

void AppLoop::RemoveHandler(PhaseHandlerId id) {
    // Zero would match an entry already marked as removed and count it a second time.
    if (id == 0) return;
    for (auto it = _pendingAdds.begin(); it != _pendingAdds.end(); ++it) {
        if (it->id == id) {
            _pendingAdds.erase(it);
            return;
        }
    }
    for (auto& list : _phases) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id != id) continue;
            if (_running) {
                // The handler may be the one running: erase it later.
                it->id = 0;
                ++_tombstones;
            } else {
                list.erase(it);
            }
            return;
        }
    }
}

void AppLoop::ApplyPending(FramePhase phase) {
    auto& list = _phases[static_cast<int>(phase)];
    // The count covers all phases, so it can be above zero with nothing to erase here. With 3
    // marked and 2 of them in this list, 1 remains for another phase.
    if (_tombstones > 0) {
        const auto before = list.size();
        list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.id == 0; }),
                   list.end());
        _tombstones -= before - list.size();
    }
    bool added = false;
    for (auto it = _pendingAdds.begin(); it != _pendingAdds.end();) {
        if (it->phase == phase) {
            list.push_back(std::move(*it));
            it = _pendingAdds.erase(it);
            added = true;
        } else {
            ++it;
        }
    }
    if (added) {
        std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
    }
}

void AppLoop::RunPhase(FramePhase phase) {
    ApplyPending(phase);
    _currentPhase = phase;
    auto& list = _phases[static_cast<int>(phase)];
    // Additions wait in _pendingAdds while running, so the list keeps its size.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].id != 0) list[i].fn();
    }
}

std::int64_t AppLoop::UnixSeconds() const {
    if (_time.VirtualClock) return VirtualEpoch + static_cast<std::int64_t>(_time.RealTime);
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

float AppLoop::NextUnscaledDelta() {
    if (_time.VirtualClock) return std::min(_time.VirtualFrameTime, _time.MaximumDeltaTime);
    const auto now = std::chrono::steady_clock::now();
    float delta = _time.VirtualFrameTime; // the first real frame has nothing to measure
    // The clock reading moves on even when the delta is clamped, so time beyond the maximum is
    // dropped, not caught up in later frames.
    if (_clockStarted) delta = std::chrono::duration<float>(now - _lastFrameClock).count();
    _lastFrameClock = now;
    _clockStarted = true;
    return std::clamp(delta, 0.0f, _time.MaximumDeltaTime);
}

void AppLoop::RunFrame() {
    if (_running) throw std::logic_error("AppLoop::RunFrame called from inside a frame");
    // A destructor resets the state so that a throwing handler does not leave the loop marked as
    // running.
    struct Running {
        AppLoop& loop;
        explicit Running(AppLoop& l) : loop(l) { loop._running = true; }
        ~Running() {
            loop._running = false;
            loop._currentPhase = FramePhase::Count;
        }
    } running(*this);

    EngineTime& t = _time;
    t.UnscaledDeltaTime = NextUnscaledDelta();
    t.DeltaTime = t.UnscaledDeltaTime * t.TimeScale;
    t.GameTime += t.DeltaTime;
    t.RealTime += t.UnscaledDeltaTime;
    ++t.FrameCount;
    _delayed.SetNow(t.GameTime);

    RunPhase(FramePhase::Input);
    // Set by hand because the delayed calls run ahead of RunPhase, which would otherwise set it
    // too late for them.
    _currentPhase = FramePhase::Timers;
    _delayed.Run(t.GameTime);
    RunPhase(FramePhase::Timers);

    t.FixedAccumulator += t.DeltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. A step of
    // zero or less skips the loop, which would otherwise never end.
    while (t.FixedDeltaTime > 0.0f && t.FixedAccumulator + kFixedStepTolerance >= t.FixedDeltaTime) {
        t.FixedAccumulator -= t.FixedDeltaTime;
        ++t.FixedStepCount;
        RunPhase(FramePhase::FixedPhysics);
        RunPhase(FramePhase::FixedTriggers);
        RunPhase(FramePhase::FixedRoutines);
    }
    // A step granted by the tolerance can leave the accumulator slightly below zero.
    if (t.FixedAccumulator < 0.0) t.FixedAccumulator = 0.0;

    for (FramePhase p : {FramePhase::Update, FramePhase::Simulation, FramePhase::Late,
                         FramePhase::LateRoutines, FramePhase::Render, FramePhase::Audio})
        RunPhase(p);
}

void AppLoop::RunFrames(std::uint64_t count) {
    // The flag is tested before each frame and stays set, so after a quit request further calls
    // run no frames.
    for (std::uint64_t i = 0; i < count && !_quitRequested; ++i)
        RunFrame();
}

} // namespace Engine
