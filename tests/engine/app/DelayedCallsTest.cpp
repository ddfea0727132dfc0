#include "engine/app/AppLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::AppLoop;

TEST(DelayedCalls, FiresOnTheFrameGameTimeReachesTheDelay) {
    struct Case {
        double delay;
        float timeScale;
        std::uint64_t expectedFrame;
    };
    const Case cases[] = {
        {0.0, 1.0f, 1},                   // next frame's timer phase
        {0.5, 1.0f, 30},                  // 30 frames of 1/60 s, despite float rounding
        {1.0, 1.0f, 60}, {0.5, 0.5f, 60}, // game time runs at half speed
        {-3.0, 1.0f, 1},                  // a negative delay is no delay
    };
    for (const auto& c : cases) {
        AppLoop loop;
        loop.Time().TimeScale = c.timeScale;
        std::uint64_t firedAt = 0;
        loop.Delayed().After(c.delay, [&] { firedAt = loop.Time().FrameCount; });
        loop.RunFrames(200);
        EXPECT_EQ(firedAt, c.expectedFrame) << c.delay << " x" << c.timeScale;
        EXPECT_EQ(loop.Delayed().PendingCount(), 0u);
    }
}

TEST(DelayedCalls, OrderCancellationAndSchedulingFromInsideCalls) {
    AppLoop loop;
    auto& d = loop.Delayed();
    std::vector<std::string> log;
    Engine::DelayedCallId late = 0, selfCancel = 0;
    d.After(0.1, [&] { log.push_back("b"); });
    d.After(0.05, [&] {
        log.push_back("a");
        d.Cancel(late);                                           // not yet run: never runs
        d.After(0.0, [&] { log.push_back("scheduled-inside"); }); // waits for the next frame
    });
    late = d.After(0.1, [&] { log.push_back("late"); });
    d.After(0.1, [&] { log.push_back("c"); });
    selfCancel = d.Every(0.2, [&] {
        log.push_back("every");
        EXPECT_TRUE(d.Cancel(selfCancel));
    });
    loop.Time().VirtualFrameTime = 0.15f;
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(d.IsPending(late));
    EXPECT_FALSE(d.Cancel(late));
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "scheduled-inside", "every"}));
    loop.RunFrames(5);
    EXPECT_EQ(log.size(), 5u);
    EXPECT_EQ(d.PendingCount(), 0u);
}

TEST(DelayedCalls, EveryCatchesUpAndStaleHandlesNeverMatchNewCalls) {
    AppLoop loop;
    auto& d = loop.Delayed();
    int ticks = 0;
    const auto every = d.Every(0.01, [&] { ++ticks; });
    loop.RunFrames(60); // one second of game time
    EXPECT_NEAR(ticks, 100, 1);
    EXPECT_TRUE(d.Cancel(every));

    // The freed slot is reused; the old handle must not cancel the new call.
    bool fired = false;
    const auto fresh = d.After(0.0, [&] { fired = true; });
    EXPECT_FALSE(d.Cancel(every));
    EXPECT_TRUE(d.IsPending(fresh));
    loop.RunFrame();
    EXPECT_TRUE(fired);
    EXPECT_THROW(d.Every(0.0, [] {}), std::invalid_argument);
}

TEST(DelayedCalls, ClearAndThrowingCallKeepStateConsistent) {
    AppLoop loop;
    auto& d = loop.Delayed();
    int runs = 0;
    d.After(0.0, [&] { throw std::runtime_error("bad call"); });
    d.After(0.0, [&] { ++runs; });
    EXPECT_THROW(loop.RunFrame(), std::runtime_error);
    loop.RunFrame(); // the call after the thrower runs on the next frame
    EXPECT_EQ(runs, 1);
    d.After(5.0, [&] { ++runs; });
    d.Clear();
    EXPECT_EQ(d.PendingCount(), 0u);
    loop.RunFrames(400);
    EXPECT_EQ(runs, 1);
}

} // namespace
