/*
 * Drives Rx timers, intervals, routines and application streams with an AppLoop and checks when
 * their callbacks run. Timer, Interval and EveryUpdate take no loop argument, so a loop has to
 * exist when they are subscribed to. Time moves only through RunFrame and RunFrames, which makes
 * the expected frame numbers and call orders exact. The last two tests cover handles that outlive
 * the loop and frames that must not allocate.
 */
#include "engine/rx/MainThreadDispatcher.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::AppLoop;
using Engine::FramePhase;
using Rx::MainThreadDispatcher;
using Rx::Subscription;

TEST(RxTimers, TimerFiresOnceOnGameTimeAndEnds) {
    AppLoop loop;
    std::vector<std::uint64_t> fired;
    Subscription timer = Rx::Timer(0.5).Subscribe([&] { fired.push_back(loop.Time().FrameCount); });
    // Would fire earlier and record a 0; the expected list holds just the 30, which shows that the
    // disposal took effect.
    Subscription cancelled = Rx::Timer(0.1).Subscribe([&] { fired.push_back(0); });
    cancelled.Dispose();
    EXPECT_TRUE(timer.IsActive());
    // Frames last 1/60 s by default, so 0.5 s is reached in frame 30. The 70 frames after it show
    // that the timer does not repeat.
    loop.RunFrames(100);
    EXPECT_EQ(fired, std::vector<std::uint64_t>{30});
    EXPECT_FALSE(timer.IsActive());
}

TEST(RxTimers, IntervalCountsAndCanEndItselfOrThroughFirst) {
    AppLoop loop;
    std::vector<std::int64_t> ticks, firstOnly;
    // Declared before it is assigned, so that the callback can capture the handle and dispose it
    // from inside its own tick.
    Subscription interval;
    interval = Rx::Interval(0.1).Subscribe([&](const std::int64_t& n) {
        ticks.push_back(n);
        if (n == 2) interval.Dispose();
    });
    Subscription first =
        Rx::Interval(0.05).First().Subscribe([&](const std::int64_t& n) { firstOnly.push_back(n); });
    // One second leaves room for about ten ticks of 0.1 s. The count starts at 0 and the callback
    // stops at 2, so three arrive.
    loop.RunFrames(60);
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(firstOnly, std::vector<std::int64_t>{0});
    EXPECT_FALSE(first.IsActive());
    // Ended intervals must leave no entry waiting in the loop's delayed queue.
    EXPECT_EQ(loop.Delayed().PendingCount(), 0u);
}

TEST(RxDispatcher, RoutinesRunInTheirPhasesAfterTheBehaviours) {
    AppLoop loop;
    loop.Time().VirtualFrameTime = 0.04f; // two fixed steps per frame
    auto& d = MainThreadDispatcher::Of(loop);
    std::vector<std::string> log;
    Subscription inner;
    Subscription fixedRoutine = d.StartFixedUpdateRoutine([&] {
        log.push_back("fixed");
        // The check for an active handle starts the inner routine once, in the first step, and not
        // again in later ones.
        if (!inner.IsActive()) inner = d.StartFixedUpdateRoutine([&] { log.push_back("inner"); });
    });
    // The returned handle is dropped, yet the routine goes on running in both frames: destroying a
    // Subscription does not end it.
    d.StartLateUpdateRoutine([&] { log.push_back("late-routine"); });
    Rx::EveryUpdate().Subscribe(
        [&](const std::uint64_t& frame) { log.push_back("update" + std::to_string(frame)); });
    // Added after the dispatcher's routines but expected before them in the log, so order of
    // registration does not decide within a phase.
    loop.AddHandler(FramePhase::Update, [&] { log.push_back("behaviour"); });
    loop.AddHandler(FramePhase::Late, [&] { log.push_back("behaviour-late"); });
    loop.RunFrame();
    // The routine started in the first step runs from the second step on.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed", "fixed", "inner", "behaviour", "update1",
                                             "behaviour-late", "late-routine"}));
    // Ends the outer routine only. The inner one has its own subscription and now runs in both
    // fixed steps.
    fixedRoutine.Dispose();
    log.clear();
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner", "behaviour", "update2", "behaviour-late",
                                             "late-routine"}));
}

TEST(RxDispatcher, FocusAndPauseStreamsFollowThePlatform) {
    AppLoop loop;
    std::vector<std::string> log;
    Rx::OnApplicationFocus().Subscribe([&](const bool& f) { log.push_back(f ? "focus" : "unfocus"); });
    // Where lets just the true values through, so the later RaisePause(false) leaves no trace in
    // the log.
    Rx::OnApplicationPause().Where([](const bool& p) { return p; }).Subscribe([&] {
        log.push_back("paused");
    });
    loop.App().RaiseFocus(false);
    loop.App().RaisePause(true);
    loop.App().RaisePause(false);
    loop.App().RaiseFocus(true);
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "paused", "focus"}));
}

TEST(RxDispatcher, NeedsALoopAndHandlesOutliveIt) {
    EXPECT_THROW(Rx::Timer(1.0).Subscribe([] {}), std::logic_error);
    EXPECT_THROW(Rx::EveryUpdate().Subscribe([] {}), std::logic_error);
    // Declared outside the block so that the handles outlive the loop. They must then report
    // inactive, and disposing them must have no effect.
    Subscription timer, routine;
    {
        AppLoop loop;
        timer = Rx::Timer(10.0).Subscribe([] {});
        routine = MainThreadDispatcher::Of(loop).StartLateUpdateRoutine([] {});
    }
    EXPECT_FALSE(timer.IsActive());
    EXPECT_FALSE(routine.IsActive());
    timer.Dispose();
    routine.Dispose();
}

TEST(RxDispatcher, WarmedUpFramesAllocateNothing) {
    AppLoop loop;
    auto& d = MainThreadDispatcher::Of(loop);
    int calls = 0;
    d.StartFixedUpdateRoutine([&] { ++calls; });
    d.StartLateUpdateRoutine([&] { ++calls; });
    Rx::EveryUpdate().Subscribe([&] { ++calls; });
    Rx::Interval(0.05).Subscribe([&] { ++calls; });
    // Lets lists and queues grow to their working size before allocations are counted.
    loop.RunFrames(10);
    TestSupport::AllocationScope scope;
    loop.RunFrames(120);
    EXPECT_EQ(scope.Count(), 0u);
    // 130 frames give about 130 late, 130 update, 108 fixed and 43 interval calls, 411 together,
    // so the limit of 400 fails if one of the sources stops.
    EXPECT_GT(calls, 400);
}

} // namespace
