/*
 * Runs real AppLoop objects on a virtual clock and compares what their handlers log or count with
 * the expected frame behaviour. Handlers are added per phase, RunFrame or RunFrames drives them,
 * and the loop's Time() gives the frame, step and game time counts to check. Further tests cover
 * changes to the handler list during a phase, quitting, exceptions, the lifetime of the loop and
 * its extensions, and the events of the application and quality objects. Each test builds its own
 * loop, since AppLoop::Current() is state shared by all loops.
 */
#include "engine/app/AppLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Engine::AppLoop;
using Engine::FramePhase;

TEST(AppLoop, RunsPhasesInFrameOrderWithDelayedCallsBeforeTimers) {
    AppLoop loop;
    loop.Time().VirtualFrameTime = 0.02f; // exactly one fixed step per frame
    std::vector<std::string> log;
    // Indexed by the phase's numeric value, so the names must stay in the order of FramePhase and
    // match its Count.
    const char* names[] = {"Input",      "Timers", "FixedPhysics", "FixedTriggers", "FixedRoutines", "Update",
                           "Simulation", "Late",   "LateRoutines", "Render",        "Audio"};
    // Handlers are added from the last phase to the first, so a log in frame order can only come
    // from the loop, not from the order of registration.
    for (int p = static_cast<int>(FramePhase::Count) - 1; p >= 0; --p)
        loop.AddHandler(static_cast<FramePhase>(p), [&log, &names, p] { log.push_back(names[p]); });
    loop.Delayed().After(0.0, [&] { log.push_back("delayed"); });
    loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"Input", "delayed", "Timers", "FixedPhysics", "FixedTriggers",
                                             "FixedRoutines", "Update", "Simulation", "Late", "LateRoutines",
                                             "Render", "Audio"}));
}

TEST(AppLoop, FixedStepsFollowScaledGameTime) {
    struct Case {
        float frameTime;
        float timeScale;
        int frames;
        std::uint64_t fixedSteps;
    };
    // Steps follow from the summed game time divided by 0.02 s. Three frames of 1/30 s reach
    // 0.033, 0.067 and 0.1 s, which gives 1, 2 and 2 steps, 5 in all. The stalled frame of 2 s
    // counts as 1/3 s, and 0.333 / 0.02 leaves 16 whole steps.
    const Case cases[] = {
        {1.0f / 60.0f, 1.0f, 60, 50},  // 1 s of play: 50 steps of 0.02 s, none lost to rounding
        {1.0f / 60.0f, 1.0f, 6, 5},    // 0.1 s exactly
        {1.0f / 30.0f, 1.0f, 3, 5},    // two steps in some frames
        {0.01f, 1.0f, 3, 1},           // a step every other frame
        {1.0f / 60.0f, 0.0f, 60, 0},   // engine time stopped: no fixed steps
        {1.0f / 60.0f, 0.5f, 120, 50}, // half speed
        {2.0f, 1.0f, 1, 16},           // a stall is capped at MaximumDeltaTime (1/3 s)
    };
    for (const auto& c : cases) {
        AppLoop loop;
        loop.Time().VirtualFrameTime = c.frameTime;
        loop.Time().TimeScale = c.timeScale;
        int fixedRoutineCalls = 0;
        loop.AddHandler(FramePhase::FixedRoutines, [&] { ++fixedRoutineCalls; });
        loop.RunFrames(c.frames);
        EXPECT_EQ(loop.Time().FixedStepCount, c.fixedSteps) << c.frameTime << " x" << c.timeScale;
        EXPECT_EQ(fixedRoutineCalls, static_cast<int>(c.fixedSteps));
        EXPECT_EQ(loop.Time().FrameCount, static_cast<std::uint64_t>(c.frames));
        // The cap applies to the frame time before scaling. The comparison is a near one because
        // the loop adds up many rounded frame times.
        const double expectedGame = std::min(c.frameTime, 1.0f / 3.0f) * c.timeScale * c.frames;
        EXPECT_NEAR(loop.Time().GameTime, expectedGame, 1e-4);
    }
}

TEST(AppLoop, HandlerChangesDuringAPhase) {
    AppLoop loop;
    std::vector<std::string> log;
    // The ids are captured by reference because each is known only after AddHandler returns; the
    // handlers read them later, when the frame runs.
    Engine::PhaseHandlerId self = 0, victim = 0;
    loop.AddHandler(
        FramePhase::Update, [&] { log.push_back("late-prio"); }, 10);
    self = loop.AddHandler(FramePhase::Update, [&] {
        log.push_back("self");
        loop.RemoveHandler(self); // gets this call, no further one
        // The victim has the same priority as this handler and was added after it, so its turn is
        // still to come; removal takes effect at once and it never runs.
        loop.RemoveHandler(victim);
        // Priority -5 would sort before this handler, and a handler added to the running phase
        // waits for the next frame. There it runs between -10 and 10.
        loop.AddHandler(
            FramePhase::Update, [&] { log.push_back("added-update"); }, -5);
        loop.AddHandler(FramePhase::Late, [&] { log.push_back("added-late"); });
    });
    victim = loop.AddHandler(FramePhase::Update, [&] { log.push_back("victim"); });
    loop.AddHandler(
        FramePhase::Update, [&] { log.push_back("early-prio"); }, -10);
    loop.RunFrame();
    // Added to a phase still to come this frame: runs this frame.
    EXPECT_EQ(log, (std::vector<std::string>{"early-prio", "self", "late-prio", "added-late"}));
    log.clear();
    loop.RunFrame();
    // Here "added-late" appears once because the handler that adds it removed itself in the first
    // frame.
    EXPECT_EQ(log, (std::vector<std::string>{"early-prio", "added-update", "late-prio", "added-late"}));
}

TEST(AppLoop, QuitStopsRunFramesAfterTheCurrentFrame) {
    AppLoop loop;
    loop.AddHandler(FramePhase::Render, [&] {
        // The frame count already includes the current frame when Render runs, so the request
        // comes in the third of the 100 frames.
        if (loop.Time().FrameCount == 3) loop.App().RequestQuit();
    });
    loop.RunFrames(100);
    EXPECT_TRUE(loop.QuitRequested());
    EXPECT_EQ(loop.Time().FrameCount, 3u);
}

TEST(AppLoop, ExceptionLeavesLoopRunnable) {
    AppLoop loop;
    bool fail = true;
    int after = 0;
    loop.AddHandler(FramePhase::Update, [&] {
        if (fail) throw std::runtime_error("x");
    });
    loop.AddHandler(FramePhase::Late, [&] { ++after; });
    EXPECT_THROW(loop.RunFrame(), std::runtime_error);
    // Count stands for "no phase running"; the loop must return to it even when a handler throws.
    EXPECT_EQ(loop.CurrentPhase(), FramePhase::Count);
    fail = false;
    loop.RunFrame();
    // The throwing frame never reached Late, so the single call comes from the second frame.
    EXPECT_EQ(after, 1);
}

// Counts its live instances, which shows when the loop creates and destroys an extension. The
// constructor takes the loop because Extension passes it in.
struct Probe {
    explicit Probe(AppLoop& l) : loop(l) { ++alive; }
    ~Probe() { --alive; }
    AppLoop& loop;
    static inline int alive = 0;
};

TEST(AppLoop, CurrentLoopAndExtensionsLiveWithTheLoop) {
    {
        AppLoop first;
        AppLoop second;
        // The first loop stays current when a second one is built. At the end of the block the
        // second is destroyed before the first, and then no loop is current.
        EXPECT_EQ(AppLoop::Current(), &first);
        Probe& p = first.Extension<Probe>();
        EXPECT_EQ(&first.Extension<Probe>(), &p);
        EXPECT_EQ(&p.loop, &first);
        EXPECT_EQ(Probe::alive, 1);
    }
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(AppLoop::Current(), nullptr);
}

TEST(AppLoop, RealClockMeasuresFramesWithinTheCap) {
    AppLoop loop;
    loop.Time().VirtualClock = false;
    loop.RunFrames(3);
    // Real frame lengths vary from run to run, so only the limits are checked.
    EXPECT_GE(loop.Time().UnscaledDeltaTime, 0.0f);
    EXPECT_LE(loop.Time().UnscaledDeltaTime, loop.Time().MaximumDeltaTime);
    EXPECT_GT(loop.Time().RealTime, 0.0);
}

TEST(Application, FocusPauseAndQualityNotifyListeners) {
    AppLoop loop;
    std::vector<std::string> log;
    auto& app = loop.App();
    const auto focusId = app.OnFocusChanged().Add([&](bool f) { log.push_back(f ? "focus" : "unfocus"); });
    app.OnPause().Add([&](bool p) { log.push_back(p ? "pause" : "resume"); });
    loop.Quality().OnChanged().Add([&](int level, bool expensive) {
        log.push_back("q" + std::to_string(level) + (expensive ? "!" : ""));
    });
    app.RaiseFocus(false);
    app.RaisePause(true);
    EXPECT_FALSE(app.HasFocus());
    EXPECT_TRUE(app.IsPaused());
    // After this removal the regained focus must leave no "focus" entry in the log.
    app.OnFocusChanged().Remove(focusId);
    app.RaiseFocus(true);
    loop.Quality().SetLevel(0, true);
    EXPECT_FALSE(loop.Quality().ShadowsEnabled());
    loop.Quality().SetLevel(0); // no change, no event
    loop.Quality().SetLevel(7); // clamped to the highest level
    EXPECT_EQ(loop.Quality().Level(), 1);
    // Level 7 arrives as "q1": listeners get the clamped level, not the requested one.
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "q0!", "q1"}));
}

} // namespace
