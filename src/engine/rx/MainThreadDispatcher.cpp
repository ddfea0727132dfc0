/*
 * Turns the app loop's phases, application events and delayed calls into reactive streams. The
 * constructor hooks handlers into the loop that push counts and flags into subjects; routines
 * subscribe to those subjects, while timers go to the loop's delayed-call queue. The free
 * functions wrap both as cold observables that look up the current loop's dispatcher at the moment
 * of subscribing.
 */
#include "engine/rx/MainThreadDispatcher.h"

#include <stdexcept>

namespace Rx {

namespace {
// Runs after the behaviours of the same phase (they use priority 0).
constexpr int kDispatcherPriority = 100;
} // namespace

namespace Detail {

// Lets subscriptions cancel calls of the loop's delayed-call queue; gone with
// the dispatcher, so a handle outliving the loop disposes nothing.
class TimerQueue final : public IDisposeTarget {
public:
    // Holds a reference only, so the loop's queue must outlive this object.
    explicit TimerQueue(Engine::DelayedCalls& calls) : _calls(calls) {}
    void Unsubscribe(std::uint64_t id) override { _calls.Cancel(id); }
    bool IsSubscribed(std::uint64_t id) const override { return _calls.IsPending(id); }
    Engine::DelayedCalls& Calls() { return _calls; }

private:
    Engine::DelayedCalls& _calls;
};

} // namespace Detail

// The handlers capture this and read the loop's counters when they run, so subscribers get the
// count of the frame or step in progress.
MainThreadDispatcher::MainThreadDispatcher(Engine::AppLoop& loop)
    : _loop(loop), _timers(std::make_shared<Detail::TimerQueue>(loop.Delayed())) {
    using Engine::FramePhase;
    _updateHandler = loop.AddHandler(
        FramePhase::Update, [this] { _update.OnNext(_loop.Time().FrameCount); }, kDispatcherPriority);
    _fixedHandler = loop.AddHandler(
        FramePhase::FixedRoutines, [this] { _fixed.OnNext(_loop.Time().FixedStepCount); },
        kDispatcherPriority);
    _lateHandler = loop.AddHandler(
        FramePhase::LateRoutines, [this] { _late.OnNext(_loop.Time().FrameCount); }, kDispatcherPriority);
    _focusListener = loop.App().OnFocusChanged().Add([this](bool f) { _focus.OnNext(f); });
    _pauseListener = loop.App().OnPause().Add([this](bool p) { _pause.OnNext(p); });
}

// Each hook captures this, so all five must be removed before the subjects they feed are
// destroyed.
MainThreadDispatcher::~MainThreadDispatcher() {
    _loop.RemoveHandler(_updateHandler);
    _loop.RemoveHandler(_fixedHandler);
    _loop.RemoveHandler(_lateHandler);
    _loop.App().OnFocusChanged().Remove(_focusListener);
    _loop.App().OnPause().Remove(_pauseListener);
}

MainThreadDispatcher& MainThreadDispatcher::Current() {
    Engine::AppLoop* loop = Engine::AppLoop::Current();
    if (!loop) throw std::logic_error("Rx: frame streams and timers need a running app loop");
    return Of(*loop);
}

Subscription MainThreadDispatcher::StartFixedUpdateRoutine(std::function<void()> step) {
    // The adapter drops the step count. Delivery follows the subject's rules, so routines run in
    // the order they were started.
    return _fixed.Subscribe([step = std::move(step)](const std::uint64_t&) { step(); });
}

Subscription MainThreadDispatcher::StartLateUpdateRoutine(std::function<void()> step) {
    return _late.Subscribe([step = std::move(step)](const std::uint64_t&) { step(); });
}

Subscription MainThreadDispatcher::StartUpdateRoutine(std::function<void()> step) {
    return _update.Subscribe([step = std::move(step)](const std::uint64_t&) { step(); });
}

Subscription MainThreadDispatcher::StartTimer(double seconds, std::function<void()> fire) {
    // The id returned by the queue becomes the subscription's id, which is how Dispose() finds the
    // call to cancel through TimerQueue.
    const auto id = _timers->Calls().After(seconds, std::move(fire));
    return Subscription(std::weak_ptr<Detail::IDisposeTarget>(_timers), id);
}

Subscription MainThreadDispatcher::StartInterval(double period, std::function<void(std::int64_t)> tick) {
    // The counter lives inside the stored callback, so each interval counts on its own: the first
    // call passes 0 and leaves n at 1, the next passes 1.
    const auto id = _timers->Calls().Every(
        period, [tick = std::move(tick), n = std::int64_t{0}]() mutable { tick(n++); });
    return Subscription(std::weak_ptr<Detail::IDisposeTarget>(_timers), id);
}

Observable<Unit> Timer(double seconds) {
    // Nothing is scheduled until someone subscribes. Building the stream needs no loop, but
    // subscribing without one throws from Current(), and every subscriber gets a separate timer.
    return Observable<Unit>([seconds](Observable<Unit>::Callback cb) {
        return MainThreadDispatcher::Current().StartTimer(seconds, [cb = std::move(cb)] { cb(Unit{}); });
    });
}

Observable<std::int64_t> Interval(double period) {
    return Observable<std::int64_t>([period](Observable<std::int64_t>::Callback cb) {
        return MainThreadDispatcher::Current().StartInterval(period, std::move(cb));
    });
}

namespace {
// Takes a pointer to the getter rather than a subject, because the dispatcher is only known at
// subscription. A stream kept across loops therefore attaches to whichever loop is current then.
template <class T> Observable<T> FromDispatcher(const Subject<T>& (MainThreadDispatcher::*stream)() const) {
    return Observable<T>([stream](typename Observable<T>::Callback cb) {
        return (MainThreadDispatcher::Current().*stream)().Subscribe(std::move(cb));
    });
}
} // namespace

Observable<std::uint64_t> EveryUpdate() {
    return FromDispatcher(&MainThreadDispatcher::EveryUpdate);
}
Observable<std::uint64_t> EveryFixedUpdate() {
    return FromDispatcher(&MainThreadDispatcher::EveryFixedUpdate);
}
Observable<std::uint64_t> EveryLateUpdate() {
    return FromDispatcher(&MainThreadDispatcher::EveryLateUpdate);
}
Observable<bool> OnApplicationFocus() {
    return FromDispatcher(&MainThreadDispatcher::OnApplicationFocus);
}
Observable<bool> OnApplicationPause() {
    return FromDispatcher(&MainThreadDispatcher::OnApplicationPause);
}

} // namespace Rx
