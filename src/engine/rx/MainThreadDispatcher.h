#pragma once
// Per-loop source of the reactive layer's frame-driven streams: every frame
// (FramePhase::Update), every fixed step (FramePhase::FixedRoutines), every
// late phase (FramePhase::LateRoutines), application focus and pause, and the
// game-time timers. Routines are plain callbacks resumed once per step.
#include "engine/app/AppLoop.h"
#include "engine/rx/Subject.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Rx {

namespace Detail {
class TimerQueue;
} // namespace Detail

class MainThreadDispatcher {
public:
    // Built by the loop on first use (AppLoop::Extension); use Of() or Current().
    explicit MainThreadDispatcher(Engine::AppLoop& loop);
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    static MainThreadDispatcher& Of(Engine::AppLoop& loop) { return loop.Extension<MainThreadDispatcher>(); }
    // The dispatcher of AppLoop::Current(); throws std::logic_error when no loop runs.
    static MainThreadDispatcher& Current();

    // Calls step once in every fixed step until disposed; started during a
    // step, it first runs in the next one.
    Subscription StartFixedUpdateRoutine(std::function<void()> step);
    // Calls step once per frame in the late phase, after the behaviours' late callbacks.
    Subscription StartLateUpdateRoutine(std::function<void()> step);
    // Calls step once per frame in the update phase, after the behaviours' callbacks.
    Subscription StartUpdateRoutine(std::function<void()> step);

    // Streams of the frame count (update, late) and the fixed-step count (fixed).
    const Subject<std::uint64_t>& EveryUpdate() const { return _update; }
    const Subject<std::uint64_t>& EveryFixedUpdate() const { return _fixed; }
    const Subject<std::uint64_t>& EveryLateUpdate() const { return _late; }
    // false when the application lost focus, true when it got it back.
    const Subject<bool>& OnApplicationFocus() const { return _focus; }
    // true when the system paused the application, false when it resumed it.
    const Subject<bool>& OnApplicationPause() const { return _pause; }

    // One value after seconds of game time.
    Subscription StartTimer(double seconds, std::function<void()> fire);
    // Values 0, 1, 2, ... every period seconds of game time.
    Subscription StartInterval(double period, std::function<void(std::int64_t)> tick);

private:
    Engine::AppLoop& _loop;
    Subject<std::uint64_t> _update, _fixed, _late;
    Subject<bool> _focus, _pause;
    Engine::PhaseHandlerId _updateHandler, _fixedHandler, _lateHandler;
    Engine::ListenerId _focusListener, _pauseListener;
    std::shared_ptr<Detail::TimerQueue> _timers;
};

// Cold streams on the current loop's dispatcher; each subscription stands alone.

// Unit once, seconds of game time after subscribing; then the subscription ends.
Observable<Unit> Timer(double seconds);
// 0, 1, 2, ... every period (> 0) seconds of game time after subscribing.
Observable<std::int64_t> Interval(double period);
Observable<std::uint64_t> EveryUpdate();
Observable<std::uint64_t> EveryFixedUpdate();
Observable<std::uint64_t> EveryLateUpdate();
Observable<bool> OnApplicationFocus();
Observable<bool> OnApplicationPause();

} // namespace Rx
