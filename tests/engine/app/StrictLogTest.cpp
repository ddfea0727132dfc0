// The strict log the integration tests live under: an error line nobody
// expected fails the test, an expected one passes only when it comes.
#include "support/StrictLog.h"
#include "engine/app/EngineReset.h"
#include "engine/app/Log.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Engine::Log;
using TestSupport::StrictLog;

// The failures a scenario reports, messages only.
std::vector<std::string> FailuresOf(const std::function<void()>& scenario) {
    // Declared outside the block so that the messages are still there once the reporter is gone.
    testing::TestPartResultArray results;
    {
        // While this reporter lives, failures raised on this thread go into results and do not
        // fail the running test. The block ends before the messages are read, so that the checks
        // of the calling test report normally again.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // A StrictLog local to the scenario is destroyed before this call returns, so the failures
        // it reports at its end are caught too.
        scenario();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.emplace_back(results.GetTestPartResult(i).message());
    return messages;
}

// Each scenario runs with its own StrictLog, and the failures it causes are matched in number and
// order. An empty list means that the scenario must pass.
TEST(StrictLogTest, OnlyTheExpectedErrorsPassAndAnExpectedOneMustCome) {
    struct Case {
        const char* Name;
        std::function<void()> Scenario;
        std::vector<std::string> Failures; // a part of each message, in order
    };
    const Case cases[] = {
        {"nothing logged", [] { StrictLog strict; }, {}},
        {"warnings do not count",
         [] {
             StrictLog strict;
             // Output is on only around the warning, so the case covers a warning that is really
             // written.
             Log::Enable(true);
             Log::Warn("a warning");
             Log::Enable(false);
         },
         {}},
        {"an unexpected error, output off",
         [] {
             StrictLog strict;
             // Both errors are gathered into one failure, which gives their number and quotes only
             // the first.
             Log::Error("bad {}", 1);
             spdlog::error("straight to spdlog");
         },
         {"2 error(s) logged, the first: bad 1"}},
        {"an error from another thread",
         [] {
             StrictLog strict;
             // The join makes sure the line is logged before strict is destroyed. The failure is
             // then raised on the thread whose reports are intercepted.
             std::thread([] { Log::Error("worker failed"); }).join();
         },
         {"1 error(s) logged, the first: worker failed"}},
        {"the expected error came",
         [] {
             StrictLog strict;
             // The text may stand anywhere in the line, and without a count one expectation covers
             // both lines below.
             strict.ExpectError("levels.json");
             Log::Error("cannot read assets/levels.json: not JSON");
             Log::Error("cannot read levels.json again");
         },
         {}},
        {"the expected error did not come",
         [] {
             StrictLog strict;
             strict.ExpectError("levels.json");
         },
         {"expected an error line containing \"levels.json\"; none was logged"}},
        {"only the expected line passes",
         [] {
             StrictLog strict;
             strict.ExpectError("HTTP 500");
             Log::Error("fetch failed: HTTP 500");
             Log::Error("the cache is damaged");
         },
         {"1 error(s) logged, the first: the cache is damaged"}},
        {"an error before it was expected",
         [] {
             StrictLog strict;
             Log::Error("HTTP 500");
             // An expectation does not reach back to earlier lines. The error therefore counts as
             // unexpected and the expectation as unmet: two failures, in that order.
             strict.ExpectError("HTTP 500");
         },
         {"1 error(s) logged, the first: HTTP 500", "containing \"HTTP 500\"; none was logged"}},
        {"exactly as many as stated",
         [] {
             StrictLog strict;
             strict.ExpectError("save failed", 2);
             Log::Error("save failed");
             Log::Error("save failed");
         },
         {}},
        {"fewer than stated",
         [] {
             StrictLog strict;
             strict.ExpectError("save failed", 2);
             Log::Error("save failed");
         },
         {"expected exactly 2 error line(s) containing \"save failed\"; 1 logged"}},
        {"more than stated",
         [] {
             StrictLog strict;
             // With a count the number must match exactly. The surplus line shows up as a wrong
             // count, not as a second failure for an unexpected error.
             strict.ExpectError("save failed", 1);
             Log::Error("save failed");
             Log::Error("save failed");
         },
         {"\"save failed\"; 2 logged"}},
        {"an expectation ends at the check that judged it",
         [] {
             StrictLog strict;
             strict.ExpectError("bad file");
             Log::Error("bad file");
             // Check judges and then drops the expectation, so the same text logged afterwards is
             // an unexpected error when strict ends.
             strict.Check();
             Log::Error("bad file");
         },
         {"1 error(s) logged, the first: bad file"}},
        {"each error is reported once",
         [] {
             StrictLog strict;
             Log::Error("once");
             // This check already reports the error, so the one at the end of the scope must add
             // nothing.
             strict.Check();
         },
         {"1 error(s) logged, the first: once"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> failures = FailuresOf(c.Scenario);
        // Must be an ASSERT: the loop below uses the same index for both lists, so a difference in
        // length has to stop the test here.
        ASSERT_EQ(failures.size(), c.Failures.size()) << (failures.empty() ? "" : failures.front());
        for (std::size_t i = 0; i < failures.size(); ++i)
            EXPECT_NE(failures[i].find(c.Failures[i]), std::string::npos) << failures[i];
    }
    // The scenarios switch the process-wide log on and off, so the engine is reset for the tests
    // that follow.
    Engine::ResetForTests();
}

} // namespace
