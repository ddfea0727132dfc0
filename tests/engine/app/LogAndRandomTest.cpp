/*
 * Checks the process-wide log and random generator through their static functions. The log tests
 * catch lines with a test sink, an error recorder or captured output streams, and compare text,
 * level and count with output switched on and off. The random tests seed the generator first, so
 * their draws repeat from run to run, then check replay, range limits and spread. The fixture
 * resets the engine after each test, because the state of both is shared by the whole process.
 */
#include "engine/app/EngineReset.h"
#include "engine/app/Log.h"
#include "engine/app/LogErrorRecorder.h"
#include "engine/app/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Engine::Log;
using Engine::LogLevel;
using Engine::Random;

class EngineState : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a sink that refers to a test's local variables does
    // not outlive that test.
    void TearDown() override { Engine::ResetForTests(); }
};

using LogTest = EngineState;
using RandomTest = EngineState;

TEST_F(LogTest, OffUntilSwitchedOnAndDoesNotReadBraces) {
    std::vector<std::string> lines;
    // Each line is stored as the level's number and the text, so "1:w" is a warning.
    Log::SetTestSink([&](LogLevel level, std::string_view text) {
        lines.push_back(std::to_string(static_cast<int>(level)) + ":" + std::string(text));
    });
    Log::Error("hidden {}", 1);
    EXPECT_TRUE(lines.empty());
    Log::Enable(true);
    Log::Info("a {} b", 2);
    Log::Warn("w");
    // Arguments are inserted once and not read as formats again, so the braces in "{oops}"
    // survive. Write takes no arguments and passes its text on unchanged.
    Log::Error("AutoPooler({}):: Internal object error thrown: {}", "Trucks", "{oops}");
    Log::Write(LogLevel::Error, "{not a format}");
    EXPECT_EQ(lines, (std::vector<std::string>{"0:a 2 b", "1:w",
                                               "2:AutoPooler(Trucks):: Internal object error thrown: {oops}",
                                               "2:{not a format}"}));
    Engine::ResetForTests();
    EXPECT_FALSE(Log::IsEnabled());
}

// Errors are seen with output off, also those written straight to spdlog, by
// every recorder alive; output goes to standard error only, and only when on.
TEST_F(LogTest, ErrorsReachEveryRecorderWithOutputOffAndOutputGoesToStandardErrorOnly) {
    Log::Enable(false);
    Engine::LogErrorRecorder all;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("info");
    Log::Warn("warn");
    spdlog::warn("straight warn");
    // Only errors count, so neither warning is recorded, whichever way it was written.
    EXPECT_EQ(all.Count(), 0u);
    Log::Error("first {}", 1);
    spdlog::error("straight {}", 2);
    {
        // A recorder sees only errors logged during its own life: this one misses the first two
        // and gets the third. The outer one gets it as well, which makes its total 2 + 1 + 1 = 4
        // after the next error.
        Engine::LogErrorRecorder inner;
        Log::Write(LogLevel::Error, "third");
        EXPECT_EQ(inner.Count(), 1u);
        EXPECT_EQ(inner.First(), "third");
    }
    Log::Error("fourth");
    EXPECT_EQ(all.Count(), 4u);
    EXPECT_EQ(all.First(), "first 1");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "output is off";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    Log::Enable(true);
    // Reading the captured text ended the earlier capture, so both streams are captured anew.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("shown {}", 5);
    Log::Error("shown error");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "standard output stays the results'";
    EXPECT_NE(err.find("[info] shown 5"), std::string::npos) << err;
    EXPECT_NE(err.find("[error] shown error"), std::string::npos) << err;
    EXPECT_EQ(all.Count(), 5u);
}

TEST_F(RandomTest, SameSeedSameSequenceAndStateRoundTrip) {
    Random::InitState(42);
    std::vector<std::uint32_t> a;
    for (int i = 0; i < 5; ++i)
        a.push_back(Random::NextUInt());
    // Taken after five draws, so restoring it must give the sixth value again.
    const auto saved = Random::GetState();
    const std::uint32_t next = Random::NextUInt();
    Random::InitState(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Random::NextUInt(), a[i]);
    Random::SetState(saved);
    EXPECT_EQ(Random::NextUInt(), next);
    Random::InitState(43);
    EXPECT_NE(Random::NextUInt(), a[0]);
}

TEST_F(RandomTest, IntRangeBoundsAndCoverage) {
    struct Case {
        int min, max, lo, hi;
    };
    const Case cases[] = {
        {0, 3, 0, 2}, // max excluded
        {-2, 2, -2, 1},
        {5, 5, 5, 5}, // equal: min
        {5, 2, 3, 5}, // reversed: (max, min]
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    for (const auto& c : cases) {
        Random::InitState(7);
        // The limits start reversed so that the first draw sets both.
        int seenLo = INT_MAX, seenHi = INT_MIN;
        for (int i = 0; i < 4000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
            ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // The difference is taken in long long because the full int range would overflow int. Only
        // narrow ranges must show both ends; for {5, 2} these are 3 and 5, and 4000 draws are
        // plenty for three values.
        if (c.hi - static_cast<long long>(c.lo) < 10) {
            EXPECT_EQ(seenLo, c.lo);
            EXPECT_EQ(seenHi, c.hi);
        }
    }
}

TEST_F(RandomTest, FloatsStayInsideAndSpreadEvenly) {
    Random::InitState(3);
    int buckets[10] = {};
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::Value01();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Value01 may return exactly 1, which would give index 10; the minimum puts it in the last
        // bucket.
        ++buckets[std::min(9, static_cast<int>(v * 10))];
        const float r = Random::Range(0.1f, 0.3f);
        ASSERT_GE(r, 0.1f);
        ASSERT_LE(r, 0.3f);
        const glm::vec2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
    }
    // 20000 draws over 10 buckets average 2000 each. The standard deviation is about 42, so a
    // tolerance of 200 leaves ample room for an even spread.
    for (int b : buckets)
        EXPECT_NEAR(b, 2000, 200);
}

} // namespace
