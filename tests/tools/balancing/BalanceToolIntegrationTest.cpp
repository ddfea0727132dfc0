// The balancing runner as a user runs it, on a tiny case: one seed on one level
// for a few seconds of game time. It writes parseable per-match records, a
// summary on standard output and in its folder, and the HTML report with its
// pictures; the same seeds give the same records; bad input is refused.
#include "support/AssetsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

// posix_spawn takes the child's environment as an explicit argument; passing this one gives the
// runner the same variables as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Code stays -1 when the program could not be started, a value no exit status or signal yields.
struct ToolRun {
    int Code = -1;
    std::string Out, Err;
};

class BalanceToolIntegrationTest : public ::testing::Test {
protected:
    // Runs the tool to its end and returns what it said. Output goes to files rather than pipes,
    // so nobody has to drain it while waitpid blocks. Each call truncates the same two files, so a
    // ToolRun holds the output of its own run only.
    ToolRun Balance(std::vector<std::string> args) {
        // The program path becomes argv[0] and is also what gets spawned. posix_spawn does not
        // search PATH, so it has to be a usable path.
        args.insert(args.begin(), CROPCHAIN_BALANCE);
        // These pointers lead into the strings of args, so args must not change between here and
        // the spawn. Taking args by value gives writable strings that live long enough.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const fs::path out = dir.Path() / "stdout", err = dir.Path() / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ToolRun run;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A child killed by a signal has no exit status, so it is mapped above the ordinary
            // codes as shells do: signal 11 gives 128 + 11 = 139.
            run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        run.Out = dir.Read("stdout");
        run.Err = dir.Read("stderr");
        return run;
    }
    // A tiny case: one seed on one level, both modes, a few game seconds each.
    std::vector<std::string> Tiny(const std::string& out, double seconds = 8.0) {
        // The order matters: the parallelism test overwrites element 7, the value after --jobs.
        // Options a test needs on top are appended at the end.
        return {"--matches",  "1",
                "--levels",   "meadow",
                "--duration", std::to_string(seconds),
                "--jobs",     "2",
                "--out",      (dir.Path() / out).string()};
    }
    // Reads one JSON value per line. A malformed or blank line makes parse throw, which fails the
    // calling test.
    std::vector<nlohmann::json> Records(const std::string& out) {
        std::vector<nlohmann::json> records;
        std::istringstream lines(dir.Read(fs::path(out) / "records.jsonl"));
        for (std::string line; std::getline(lines, line);)
            records.push_back(nlohmann::json::parse(line));
        return records;
    }

    // GoogleTest builds a new fixture for each test, so tests do not share this folder object;
    // several runs within one test do, and therefore use different output names.
    TestSupport::TempDir dir;
};

TEST_F(BalanceToolIntegrationTest, TinyRunWritesRecordsSummaryAndReport) {
    auto args = Tiny("report");
    args.insert(args.end(), {"--copy-pictures", (dir.Path() / "docs").string()});
    const ToolRun run = Balance(args);
    ASSERT_EQ(run.Code, 0) << run.Err;
    // One seed on one level in two modes makes 2 matches.
    EXPECT_NE(run.Err.find("2/2 matches"), std::string::npos) << "progress is shown: " << run.Err;

    const auto records = Records("report");
    ASSERT_EQ(records.size(), 2u);
    std::set<std::string> modes;
    const std::set<std::string> causes = {"body", "trail", "own-trail", "other"};
    for (const auto& r : records) {
        SCOPED_TRACE(r.dump().substr(0, 200));
        // Fatal on purpose: the lookups below go through a const reference, where operator[] must
        // not be asked for a key that is absent.
        ASSERT_FALSE(r.contains("error"));
        modes.insert(r["mode"].get<std::string>());
        EXPECT_EQ(r["level"], "meadow");
        EXPECT_EQ(r["seed"], 1);
        const double end = r["endTime"].get<double>();
        EXPECT_GT(end, 0.0);
        EXPECT_LE(end, 8.0 + 0.05);
        const int players = r["players"].get<int>();
        EXPECT_EQ(r["result"]["players"].size(), static_cast<std::size_t>(players));
        EXPECT_EQ(r["finalOrder"].size(), static_cast<std::size_t>(players));
        const auto& user = r["user"];
        EXPECT_GE(user["place"].get<int>(), 1);
        EXPECT_LE(user["place"].get<int>(), players);

        double last = 0.0;
        // Holds the time of the first death flagged as the player's and stays null if there is
        // none. The user's deathTime must then be null too, and alive true.
        nlohmann::json firstUserDeath = nullptr;
        for (const auto& d : r["deaths"]) {
            // Deaths may share a time, hence "not earlier"; the share samples further down must
            // strictly advance.
            EXPECT_GE(d["time"].get<double>(), last);
            last = d["time"].get<double>();
            EXPECT_TRUE(causes.count(d["cause"].get<std::string>())) << d["cause"];
            EXPECT_FALSE(d["name"].get<std::string>().empty());
            if (d["isPlayer"].get<bool>() && firstUserDeath.is_null()) firstUserDeath = d["time"];
        }
        EXPECT_LE(last, end);
        EXPECT_EQ(user["deathTime"], firstUserDeath);
        EXPECT_EQ(user["alive"].get<bool>(), firstUserDeath.is_null());

        // Shares about once a second, for every player slot of the final order.
        const auto& samples = r["shareSamples"];
        ASSERT_GE(samples.size(), 5u);
        // Starts below zero so that a first sample at time 0 still passes the strict comparison.
        last = -1.0;
        for (const auto& s : samples) {
            EXPECT_GT(s["time"].get<double>(), last);
            last = s["time"].get<double>();
            for (const auto& slot : r["finalOrder"])
                ASSERT_LT(slot.get<std::size_t>(), s["shares"].size());
        }
        // The leader's share at the last sample is the share the result gives the winner.
        const std::size_t leader = r["finalOrder"][0].get<std::size_t>();
        // Shares are indexed by slot, the result's players by place. If finalOrder began with 2,
        // shares[2] of the last sample would have to equal the share of players[0].
        EXPECT_DOUBLE_EQ(samples.back()["shares"][leader].get<double>(),
                         r["result"]["players"][0]["share"].get<double>());
    }
    EXPECT_EQ(modes, (std::set<std::string>{"autopilot", "no-input"}));

    EXPECT_EQ(dir.Read("report/summary.txt"), run.Out);
    EXPECT_NE(run.Out.find("targets met"), std::string::npos) << run.Out;
    const auto summary = nlohmann::json::parse(dir.Read("report/summary.json"));
    EXPECT_EQ(summary["matches"], 2);
    EXPECT_EQ(summary["failed"], 0);
    EXPECT_EQ(summary["run"]["levels"], nlohmann::json::array({"meadow"}));

    const std::string page = dir.Read("report/index.html");
    ASSERT_FALSE(page.empty());
    const std::string tag = "<img src=\"";
    int pictures = 0;
    // Searching on from at + 1 steps past the tag just found; searching from at would find it
    // again without end.
    for (std::size_t at = page.find(tag); at != std::string::npos; at = page.find(tag, at + 1)) {
        ++pictures;
        const std::size_t from = at + tag.size();
        // The name runs up to the closing quote. For a tag at 0 with a.png, from is 10, the quote
        // is at 15, and substr(10, 5) gives the name.
        const std::string name = page.substr(from, page.find('"', from) - from);
        // Picture names are taken relative to the report folder. file_size throws if there is no
        // such file, so a dangling link fails the test as well.
        EXPECT_GT(fs::file_size(dir.Path() / "report" / name), 1000u) << name;
    }
    EXPECT_EQ(pictures, 6);
    EXPECT_FALSE(fs::exists(dir.Path() / "report" / "matches")) << "work files of good matches are removed";
    for (const char* kept : {"survival.png", "first-death.png", "places.png"}) {
        const std::string copy = dir.Read(fs::path("docs") / kept);
        // Two empty strings would also compare equal, so the copy must have content before it is
        // compared.
        EXPECT_FALSE(copy.empty()) << kept;
        EXPECT_EQ(copy, dir.Read(fs::path("report") / kept)) << kept;
    }
}

// Runs the same case with two jobs and with one, then compares the record files as whole text.
// Line order therefore may not depend on which match finishes first, and nothing specific to a
// run, such as its output folder, may appear in a record.
TEST_F(BalanceToolIntegrationTest, SameSeedsGiveTheSameRecordsWhateverTheParallelism) {
    auto one = Tiny("one", 5.0), two = Tiny("two", 5.0);
    one.push_back("--no-plot");
    two.push_back("--no-plot");
    two[7] = "1"; // --jobs 1
    ASSERT_EQ(Balance(one).Code, 0);
    ASSERT_EQ(Balance(two).Code, 0);
    EXPECT_EQ(dir.Read("one/records.jsonl"), dir.Read("two/records.jsonl"));
    EXPECT_FALSE(fs::exists(dir.Path() / "one" / "index.html"));
}

TEST_F(BalanceToolIntegrationTest, FailedMatchesAreReportedKeptAndLeftOutOfTheFigures) {
    // Designer data the runner itself reads is fine; the field the matches need is broken.
    const fs::path assets = dir.Path() / "assets";
    // The assets are copied first so that breaking a field leaves the real ones untouched.
    fs::copy(TestSupport::AssetsDir(), assets, fs::copy_options::recursive);
    dir.Write("assets/fields/world_meadow.json", "{ not json");
    auto args = Tiny("broken", 2.0);
    args.insert(args.end(), {"--assets", assets.string(), "--no-plot"});
    const ToolRun run = Balance(args);
    // Failed matches make the runner exit with 1, yet it still writes a record for each of them;
    // refused input exits with 2, as the last test shows.
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Out.find("2 FAILED"), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("world_meadow.json"), std::string::npos) << "the match's own reason: " << run.Err;
    const auto records = Records("broken");
    ASSERT_EQ(records.size(), 2u);
    for (const auto& r : records) {
        // A failed match has an error text and the path of its log in its record. The 2 here is
        // the exit code of the match's own process, not the runner's.
        EXPECT_NE(r["error"].get<std::string>().find("exit code 2"), std::string::npos) << r["error"];
        EXPECT_NE(dir.Read(r["log"].get<std::string>()).find("world_meadow.json"), std::string::npos)
            << "the log is kept";
    }
}

// Calls the single-match command directly with a limit of 2. Reaching the limit has to count as a
// failure and leave no record behind that could pass for a finished match.
TEST_F(BalanceToolIntegrationTest, AMatchThatDoesNotEndByItselfFailsAtItsLimit) {
    const ToolRun run =
        Balance({"play-match", "--level", "meadow", "--seed", "1", "--assets",
                 TestSupport::AssetsDir().string(), "--data-dir", (dir.Path() / "data").string(), "--record",
                 (dir.Path() / "record.json").string(), "--limit", "2"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("did not end by itself"), std::string::npos) << run.Err;
    EXPECT_FALSE(fs::exists(dir.Path() / "record.json"));
}

TEST_F(BalanceToolIntegrationTest, BadInputIsRefusedWithTheReason) {
    // Stands in for the plotting script: it prints a reason and fails. The reason goes to the
    // script's standard output but must turn up on the runner's standard error.
    const fs::path failing = dir.Write("fail.py", "import sys\nprint('no pictures today')\nsys.exit(1)\n");
    struct Case {
        std::vector<std::string> Args;
        int Code;
        const char* Says;
    };
    // Code 2 is for arguments or content refused, code 1 for a run whose pictures failed. Says
    // need only occur somewhere in standard error, so the full wording may change.
    const Case cases[] = {
        {{"--levels", "nowhere"}, 2, "unknown level id 'nowhere'"},
        {{"--matches", "0"}, 2, "--matches"},
        {{"--assets", (dir.Path() / "missing").string()}, 2, "bad game content"},
        {[&] {
             // The lambda lets this case extend the tiny run inside the initialiser; its matches
             // have to succeed before the plotting step can fail.
             auto a = Tiny("failing", 2.0);
             a.insert(a.end(), {"--plot-script", failing.string()});
             return a;
         }(),
         1, "no pictures today"},
    };
    for (const Case& c : cases) {
        const ToolRun run = Balance(c.Args);
        EXPECT_EQ(run.Code, c.Code) << c.Says << "\n" << run.Err;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    }
}

} // namespace
