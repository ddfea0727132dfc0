// Tween timing, callbacks, loops, kills and sequences.
#include "engine/tween/TweenManager.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine::Tweening;

namespace {

// Collects callback names in call order, separated by single spaces, so one string comparison
// checks both which callbacks ran and their order.
struct Recorder {
    std::string Log;
    void Add(const char* s) { Log += (Log.empty() ? "" : " ") + std::string(s); }
};

TEST(Tween, WaitsForItsDelayThenReadsItsStartValue) {
    TweenManager m;
    float value = 0.0f;
    Recorder r;
    m.To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
        .SetDelay(0.5f)
        .OnStart([&] { r.Add("start"); })
        .OnComplete([&] { r.Add("complete"); })
        .OnKill([&] { r.Add("kill"); });
    // The two quarter-second updates use up the delay exactly, so the tween starts with no time
    // played and the value stays 2. Half a second later it is halfway from 2 to 10, which is 6.
    m.Update(0.25f);
    value = 2.0f; // moved by someone else during the delay: the tween starts from here
    m.Update(0.25f);
    EXPECT_EQ(r.Log, "start");
    EXPECT_FLOAT_EQ(value, 2.0f);
    m.Update(0.5f);
    EXPECT_FLOAT_EQ(value, 6.0f);
    m.Update(5.0f); // a long frame lands exactly on the end value
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(r.Log, "start complete kill");
    EXPECT_EQ(m.ActiveCount(), 0u);
}

TEST(Tween, KillAndCompleteAndStaleHandles) {
    TweenManager m;
    glm::vec3 p(0.0f);
    Recorder r;
    Tween a = m.FromTo([&](const glm::vec3& v) { p = v; }, glm::vec3(0), glm::vec3(4, 0, 0), 2.0f)
                  .OnComplete([&] { r.Add("a.complete"); })
                  .OnKill([&] { r.Add("a.kill"); });
    m.Update(1.0f);
    // A plain kill runs OnKill but not OnComplete. The tween had played 1 s of 2, so x stays at
    // half of 4.
    a.Kill();
    EXPECT_EQ(r.Log, "a.kill");
    EXPECT_FLOAT_EQ(p.x, 2.0f) << "a killed tween leaves the value where it was";
    EXPECT_FALSE(a.IsActive());
    a.SetEase(Ease::OutBack).Kill(); // stale: nothing happens

    Tween b =
        m.FromTo([&](const glm::vec3& v) { p = v; }, glm::vec3(0), glm::vec3(0, 8, 0), 2.0f).OnComplete([&] {
            r.Add("b.complete");
        });
    m.Update(0.5f);
    // Passing true jumps to the end value and runs OnComplete before the tween goes, although only
    // a quarter of it was played.
    b.Kill(true);
    EXPECT_EQ(p, glm::vec3(0, 8, 0));
    EXPECT_EQ(r.Log, "a.kill b.complete");

    // The freed slot is reused; the old handle must not reach the new tween.
    m.Update(0.0f);
    const std::size_t pool = m.PoolSize();
    Tween c = m.FromTo([&](float) {}, 0, 1, 1);
    EXPECT_EQ(m.PoolSize(), pool);
    // Either old handle may name the slot that c now uses, so both are tried.
    a.Kill();
    b.Kill();
    EXPECT_TRUE(c.IsActive());
}

struct LoopCase {
    const char* Name;
    int Loops;
    LoopType Type;
    float At;       // seconds played
    float Expected; // value of a 0 -> 1 linear tween of 1 s
    bool Alive;
};

class Loops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Loops, ValueAndLife) {
    const auto& c = GetParam();
    TweenManager m;
    // Starts outside the 0 to 1 range, so a tween that never writes cannot pass by accident.
    float value = -1.0f;
    Tween t = m.FromTo([&](float v) { value = v; }, 0.0f, 1.0f, 1.0f).SetLoops(c.Loops, c.Type);
    // All the time arrives in one update, so the loop count must be worked out from the total and
    // not from one round per frame.
    m.Update(c.At);
    EXPECT_NEAR(value, c.Expected, 1e-5f);
    EXPECT_EQ(t.IsActive(), c.Alive);
}

// At 1.25 s the second round is 0.25 s old: Restart gives 0.25 and Yoyo, running backwards, gives
// 0.75. After an even number of Yoyo rounds the value rests at 0, after an odd number at 1. The
// names become test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Loops,
    ::testing::Values(LoopCase{"RestartSecondRound", 3, LoopType::Restart, 1.25f, 0.25f, true},
                      LoopCase{"YoyoComesBack", 2, LoopType::Yoyo, 1.25f, 0.75f, true},
                      LoopCase{"YoyoEvenEndsAtStart", 2, LoopType::Yoyo, 9.0f, 0.0f, false},
                      LoopCase{"YoyoOddEndsAtEnd", 3, LoopType::Yoyo, 9.0f, 1.0f, false},
                      LoopCase{"EndlessNeverEnds", -1, LoopType::Restart, 100.5f, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Tween, UnscaledTweensUseUnscaledTimeAndLinksKillSilently) {
    TweenManager m;
    float scaled = 0, unscaled = 0, linked = 0;
    bool alive = true;
    m.FromTo([&](float v) { scaled = v; }, 0, 1, 1);
    m.FromTo([&](float v) { unscaled = v; }, 0, 1, 1).SetUnscaled();
    Recorder r;
    m.FromTo([&](float v) { linked = v; }, 0, 1, 1)
        .SetLink([&] { return alive; })
        .OnComplete([&] { r.Add("complete"); })
        .OnKill([&] { r.Add("kill"); });
    // The first argument is scaled time, the second unscaled time.
    m.Update(0.0f, 0.5f); // paused game: no scaled time
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    m.Update(0.25f, 0.25f);
    alive = false;
    // The link is asked before the value is written, so linked keeps the 0.25 from the update
    // before. OnKill still runs, but OnComplete does not.
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(linked, 0.25f) << "a tween whose object is gone must not touch it";
    EXPECT_EQ(r.Log, "kill");
}

TEST(Tween, KillTweensOfTarget) {
    TweenManager m;
    // Only the addresses of these two are used, as keys that group the tweens.
    int a = 0, b = 0;
    float va = 0, vb = 0;
    m.FromTo([&](float v) { va = v; }, 0, 1, 1).SetTarget(&a);
    m.FromTo([&](float v) { va = v; }, 0, 1, 1).SetTarget(&a).SetDelay(1);
    m.FromTo([&](float v) { vb = v; }, 0, 1, 1).SetTarget(&b);
    m.Update(0.5f);
    EXPECT_TRUE(m.IsTweening(&a));
    // The count is 2 because the tween still waiting in its delay belongs to the target as well.
    // Only the first one has written va, which stays at 0.5 from here on.
    EXPECT_EQ(m.KillTweensOf(&a), 2);
    EXPECT_FALSE(m.IsTweening(&a));
    // Completing differs from killing: vb jumps from 0.5 to its end value.
    EXPECT_EQ(m.CompleteTweensOf(&b), 1);
    EXPECT_EQ(vb, 1.0f);
    m.Update(1.0f);
    EXPECT_FLOAT_EQ(va, 0.5f);
}

TEST(Tween, PunchSwingsAndSettlesAtStart) {
    TweenManager m;
    glm::vec3 scale(1.0f);
    float lowest = 1.0f, highest = 1.0f;
    m.Punch([&] { return scale; }, [&](const glm::vec3& v) { scale = v; }, glm::vec3(0.5f), 1.0f, 2, 0.0f)
        .OnUpdate([&] {
            // Reads the scale after the setter has written it for this update, so the extremes
            // include every step.
            lowest = std::min(lowest, scale.x);
            highest = std::max(highest, scale.x);
        });
    for (int i = 0; i < 100; ++i)
        m.Update(0.01f);
    EXPECT_EQ(scale, glm::vec3(1.0f));
    // The punch adds up to 0.5 to a scale of 1, so 1.25 means that more than half of its strength
    // was reached.
    EXPECT_GT(highest, 1.25f);
    EXPECT_EQ(lowest, 1.0f) << "no swing back past the start without elasticity";
    // With 0.5 as the last argument the curve does go below zero, which the run above, with 0,
    // must not do.
    EXPECT_FLOAT_EQ(TweenManager::PunchCurve(0.75f, 1, 0.5f), -0.125f);
}

// ---------------------------------------------------------------- sequences

// A 1 s, B joined (0.5 s), a 0.5 s gap, call C; D inserted at 0.25 (0.25 s), call E at 1.
TweenSequence BuildSample(TweenManager& m, Recorder& r) {
    // The callbacks hold r by reference, so the recorder must outlive the manager's use of these
    // tweens. A name followed by "+" marks a start, and by "." an end.
    auto tween = [&](const char* name, float duration) {
        return m.FromTo([](float) {}, 0, 1, duration)
            .OnStart([&r, name] { r.Add((std::string(name) + "+").c_str()); })
            .OnComplete([&r, name] { r.Add((std::string(name) + ".").c_str()); });
    };
    // In absolute times: A runs from 0 to 1, B from 0 to 0.5, D from 0.25 to 0.5, E fires at 1 and
    // C at 1.5. Join starts B together with A, the last tween appended. Insert places by time and
    // does not move the end, so the length stays 1 + 0.5 = 1.5 s.
    TweenSequence s = m.Sequence();
    s.Append(tween("A", 1.0f))
        .Join(tween("B", 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&r] { r.Add("C"); })
        .Insert(0.25f, tween("D", 0.25f))
        .InsertCallback(1.0f, [&r] { r.Add("E"); })
        .OnComplete([&r] { r.Add("done"); });
    return s;
}

TEST(TweenSequence, PlaysItsTimeline) {
    TweenManager m;
    Recorder r;
    TweenSequence s = BuildSample(m, r);
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    std::vector<std::string> steps;
    for (int i = 0; i < 6; ++i) {
        m.Update(0.25f);
        // Takes this frame's entries and empties the log, so each element of steps covers one
        // quarter second. The fourth frame reaches 1.0, where A ends before E is called.
        steps.push_back(std::exchange(r.Log, {}));
    }
    // D starts at 0.25, the end of the first frame; B and D end together at 0.5.
    EXPECT_EQ(steps, (std::vector<std::string>{"A+ B+ D+", "B. D.", "", "A. E", "", "C done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST(TweenSequence, OneLongFrameRunsEverythingInTimelineOrder) {
    TweenManager m;
    Recorder r;
    BuildSample(m, r);
    m.Update(10.0f);
    // D and E were added after C but lie earlier on the timeline, so time decides the order and
    // not the order of the calls.
    EXPECT_EQ(r.Log, "A+ B+ D+ B. D. A. E C done");
}

TEST(TweenSequence, KillingItKillsItsTweensAndStopsTheTimeline) {
    TweenManager m;
    Recorder r;
    float value = 0;
    TweenSequence s = m.Sequence();
    Tween inner = m.FromTo([&](float v) { value = v; }, 0, 1, 1).OnKill([&] { r.Add("inner.kill"); });
    // The first callback kills the sequence from inside its own update, at time 0. The timeline
    // has to stop right there: the inner tween never writes its value, yet its OnKill still runs
    // once.
    s.AppendCallback([&] { s.Kill(); }).Append(inner).AppendCallback([&] { r.Add("late"); });
    EXPECT_EQ(m.ActiveCount(), 1u) << "tweens in a sequence are not played on their own";
    m.Update(0.1f);
    // Longer than the whole timeline, so anything that survived the kill would show up now.
    m.Update(2.0f);
    EXPECT_EQ(r.Log, "inner.kill");
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(value, 0.0f);
}

TEST(TweenSequence, StartedSequenceCannotBeChanged) {
    TweenManager m;
    Recorder r;
    TweenSequence s = m.Sequence();
    s.AppendInterval(1.0f);
    m.Update(0.5f);
    // The change is dropped without an exception, and the callback must not run when the sequence
    // ends either.
    s.AppendCallback([&] { r.Add("late"); });
    m.Update(1.0f);
    EXPECT_EQ(r.Log, "");
    TweenSequence a = m.Sequence(), b = m.Sequence();
    a.Append(b);
    b.Append(a); // would make a cycle: refused
    a.Append(a);
    // With both cyclic appends refused, a holds only the empty b. It has no length, so one update
    // finishes it.
    m.Update(0.1f);
    EXPECT_FALSE(a.IsActive());
}

TEST(TweenManager, WarmPoolAllocatesNothing) {
    TweenManager m;
    float value = 0;
    Recorder r;
    auto round = [&] {
        TweenSequence s = m.Sequence();
        s.Append(m.FromTo([&](float v) { value = v; }, 0, 1, 0.1f).SetEase(Ease::OutBack))
            .Join(m.Punch([&] { return glm::vec3(value); }, [&](const glm::vec3& v) { value = v.x; },
                          glm::vec3(1), 0.1f))
            .AppendCallback([&value] { value += 1; });
        m.To([&] { return value; }, [&](float v) { value = v; }, 3.0f, 0.05f).SetDelay(0.02f);
        m.DelayedCall(0.05f, [&value] { value -= 1; });
        // Twenty updates make 0.4 s, while the longest item here lasts 0.1 s. Everything has ended
        // when a round returns, so the next one can reuse its slots.
        for (int i = 0; i < 20; ++i)
            m.Update(0.02f);
    };
    // The warm-up rounds let the pools grow to the size a round needs. Counting starts only
    // afterwards, so the first allocations do not matter.
    round();
    round();
    TestSupport::AllocationScope scope;
    round();
    round();
    EXPECT_EQ(scope.Count(), 0u);
}

} // namespace

namespace {

TEST(TweenManager, ThrowingCallbackFailsOnceAndOthersKeepPlaying) {
    TweenManager m;
    float a = 0, b = 0;
    int calls = 0;
    m.FromTo([&](float v) { a = v; }, 0, 1, 1).OnUpdate([&] {
        ++calls;
        throw std::runtime_error("bad effect");
    });
    m.FromTo([&](float v) { b = v; }, 0, 1, 1);
    // The exception leaves Update after the failing tween has been dropped. The second tween gets
    // no time in that frame, so three updates of 0.25 s bring it to 0.5 and not to 0.75.
    EXPECT_THROW(m.Update(0.25f), std::runtime_error);
    m.Update(0.25f);
    m.Update(0.25f);
    EXPECT_EQ(calls, 1) << "the failing tween is dropped";
    EXPECT_FLOAT_EQ(b, 0.5f) << "one frame lost to the failure, then the rest play on";
    EXPECT_EQ(m.ActiveCount(), 1u);
}

} // namespace
