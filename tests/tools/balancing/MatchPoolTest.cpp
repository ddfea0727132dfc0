// Child processes of the balancing runner: every way a child can end is told
// apart, each child's output lands in its own log, and no more run at once
// than asked for.
#include "MatchPool.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

Balance::ChildJob Shell(const std::string& script, const std::filesystem::path& log) {
    return {{"/bin/sh", "-c", script}, log};
}

TEST(MatchPoolTest, OutcomesInJobOrderWithTheirLogs) {
    TestSupport::TempDir dir;
    const std::vector<Balance::ChildJob> jobs = {
        Shell("echo out; echo err >&2", dir.Path() / "0.log"),
        Shell("exit 3", dir.Path() / "1.log"),
        Shell("kill -SEGV $$", dir.Path() / "2.log"),
        {{"/no/such/program"}, dir.Path() / "3.log"},
    };
    std::vector<std::size_t> told;
    const auto outcomes =
        Balance::RunAll(jobs, 2, [&](std::size_t i, const Balance::ChildOutcome&) { told.push_back(i); });
    ASSERT_EQ(outcomes.size(), 4u);
    EXPECT_TRUE(outcomes[0].Succeeded());
    EXPECT_EQ(dir.Read("0.log"), "out\nerr\n");
    EXPECT_FALSE(outcomes[1].Succeeded());
    EXPECT_EQ(outcomes[1].Describe(), "exit code 3");
    EXPECT_FALSE(outcomes[2].Succeeded());
    EXPECT_EQ(outcomes[2].Describe().rfind("killed by signal 11", 0), 0u) << outcomes[2].Describe();
    // posix_spawn reports a missing program either at once or as the child's exit 127.
    EXPECT_FALSE(outcomes[3].Succeeded());
    EXPECT_TRUE(outcomes[3].Describe().find("/no/such/program") != std::string::npos ||
                outcomes[3].Describe() == "exit code 127")
        << outcomes[3].Describe();
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2, 3})) << "each job is told once";
}

TEST(MatchPoolTest, NeverMoreAtOnceThanAllowed) {
    TestSupport::TempDir dir;
    const std::filesystem::path running = dir.Path() / "running";
    std::filesystem::create_directories(running);
    // Each child notes how many are running while it is, including itself.
    const std::string script = "touch '" + running.string() + "/'$$; ls '" + running.string() +
                               "' | wc -l >> '" + (dir.Path() / "counts").string() + "'; sleep 0.1; rm '" +
                               running.string() + "/'$$";
    std::vector<Balance::ChildJob> jobs;
    for (int i = 0; i < 8; ++i)
        jobs.push_back(Shell(script, dir.Path() / (std::to_string(i) + ".log")));
    const auto outcomes = Balance::RunAll(jobs, 3, nullptr);
    for (const auto& o : outcomes)
        EXPECT_TRUE(o.Succeeded()) << o.Describe();
    std::istringstream counts(dir.Read("counts"));
    int most = 0, lines = 0;
    for (int n; counts >> n; ++lines)
        most = std::max(most, n);
    EXPECT_EQ(lines, 8);
    EXPECT_LE(most, 3);
    EXPECT_GE(most, 2) << "children do run side by side";
}

} // namespace
