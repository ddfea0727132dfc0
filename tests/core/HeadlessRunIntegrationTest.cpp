// Whole runs of the cropchain program, always with --strict: the session count
// survives from run to run in the stored record, a damaged data folder still
// starts and plays (and --strict reports what was logged about it), and every
// command line, data folder or designer file that cannot be used stops the run
// with its own exit code and one line naming the culprit - never an abort, a
// hang or a silent exit 0.
#include "support/AssetsDir.h"
#include "support/SavedRecordKeys.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. RunProgram passes it on when the caller gives no
// environment of its own.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program built next to this test program (the build folder's root).
fs::path FindProgram() {
    // The error_code overloads report failure without throwing. If the link cannot be read, the
    // path is empty, the loop is skipped and the caller gets an empty result.
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Looks in the test program's own folder and up to three parents: for /b/tests/core/t that is
    // /b/tests/core, /b/tests, /b and /. The count is needed because the parent of / is / again,
    // so dir would not become empty there.
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        const fs::path candidate = dir / "cropchain";
        // Execute permission alone is not enough, since a folder called cropchain can pass
        // access() with X_OK too.
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// exitCode stays -1 whenever there is no exit status to report: program not found, spawn failed,
// ended by a signal or out of time. No test expects -1, so each of these shows up as a failed exit
// code check. errors holds stderr, output holds stdout.
struct RunResult {
    int exitCode = -1;
    std::string errors;
    std::string output;
};

// Returns the bytes unchanged. A file that cannot be opened gives an empty string, the same as an
// empty file, so callers cannot tell the two apart.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with --strict and args (no shell, so paths pass through
// unchanged); stdout and stderr are collected into files under outFolder. env
// (NAME=value entries) replaces the environment when given. A run that does
// not end in 60 s is killed and reported as exit code -1.
RunResult RunProgram(const std::vector<std::string>& args, const fs::path& outFolder,
                     const std::vector<std::string>* env = nullptr) {
    const fs::path program = FindProgram();
    RunResult result;
    if (program.empty()) return result;
    // posix_spawn does not search PATH, so timeout is named by its full path. KILL cannot be
    // caught, so a hung program cannot outlive the limit. --strict goes in front of the caller's
    // arguments.
    std::vector<std::string> all{"/usr/bin/timeout", "-s", "KILL", "60", program.string(), "--strict"};
    all.insert(all.end(), args.begin(), args.end());
    // argv holds pointers into the strings of all, so all must not be changed from here until the
    // spawn has returned.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    // The argument list ends at a null pointer; without it the spawn would read past the vector.
    argv.push_back(nullptr);
    // The entries are copied because the spawn call wants char* while env is const. With no env
    // this stays empty and envp, then holding just its final null, is not used.
    std::vector<std::string> envCopy = env ? *env : std::vector<std::string>{};
    std::vector<char*> envp;
    for (auto& e : envCopy)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The names are fixed and the files are truncated at each start, so a second run with the same
    // outFolder replaces the first one's text. Callers keep the earlier text through their
    // RunResult.
    const fs::path errFile = outFolder / "stderr.txt";
    const fs::path outFile = outFolder / "stdout.txt";
    // These opens happen in the child, so the test program's own stdout and stderr are untouched.
    // timeout hands the redirected descriptors on to the program it starts.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    // Failure comes back as the return value, not through errno. On failure there is no child to
    // wait for, which is why the function returns before waitpid.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return result;
    int status = 0;
    // A child ended by a signal has no exit status, so exitCode keeps its initial -1.
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    // timeout(1) answers 137 for a run it had to kill.
    if (result.exitCode == 137 || result.exitCode == 124) result.exitCode = -1;
    // Read after waitpid, when the child has finished writing.
    result.errors = ReadFile(errFile);
    result.output = ReadFile(outFile);
    return result;
}

// Counts newline characters, not pieces of text: "a\nb" gives 1 and "a" gives 0. A check for
// exactly one line therefore also demands that the message ends with a newline.
int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text)
        lines += c == '\n' ? 1 : 0;
    return lines;
}

// Base for the tests that start the real program. GoogleTest builds a new fixture object for each
// test, while runs inside one test share the data folder, which is how a second run finds what the
// first one saved.
class HeadlessRunTest : public ::testing::Test {
protected:
    // FAIL() is fatal and returns from SetUp at once, and GoogleTest then skips the test body, so
    // a missing program gives this one message.
    void SetUp() override {
        if (FindProgram().empty()) FAIL() << "the cropchain program is not built next to the test programs";
        // The level id is taken from the shipped list so that the tests keep working when levels
        // are renamed or reordered. A missing file or key throws, which GoogleTest reports as a
        // failure of the test.
        std::ifstream in(TestSupport::AssetsDir() / "levels.json");
        firstLevel = nlohmann::json::parse(in).at("levels").at(0).at("levelId").get<std::string>();
    }

    // One headless match of seconds on the first level in the test's data folder.
    RunResult Play(double seconds = 2.0) {
        // std::to_string writes a plain decimal with six places, so 0.5 reaches the program as
        // 0.500000.
        return RunProgram({"--headless", "--data-dir", data.Path().string(), "--assets",
                           TestSupport::AssetsDir().string(), "--level", firstLevel, "--duration",
                           std::to_string(seconds)},
                          errFolder.Path());
    }
    // Reads the file afresh at each call, so the answer reflects the latest run. Broken JSON or a
    // missing key throws, so tests check the exit code first.
    nlohmann::json Preferences() const { return nlohmann::json::parse(data.Read("preferences.json")); }
    // The record is JSON stored as a string inside the preferences JSON, hence the second parse.
    // ordered_json keeps the keys in file order, which the key list comparison relies on; plain
    // json would sort them.
    nlohmann::ordered_json SavedRecord() const {
        return nlohmann::ordered_json::parse(Preferences().at("gamedata").get<std::string>());
    }

    TestSupport::TempDir data;
    // Kept apart from data so that the captured stdout.txt and stderr.txt do not turn up in the
    // folder the program works in.
    TestSupport::TempDir errFolder;
    std::string firstLevel;
};

TEST_F(HeadlessRunTest, TwoRunsLeaveTwoSessionsInTheSavedRecord) {
    // The run number doubles as the expected count: run 1 starts without a record and must store
    // 1, and run 2 must read that 1 back and store 2.
    for (int run = 1; run <= 2; ++run) {
        const RunResult r = Play();
        ASSERT_EQ(r.exitCode, 0) << "run " << run << ": " << r.errors;
        EXPECT_EQ(SavedRecord().at("TotalSessionsPlayed"), run);
    }
    const nlohmann::ordered_json record = SavedRecord();
    std::vector<std::string> keys;
    for (const auto& item : record.items())
        keys.push_back(item.key());
    // Comparing vectors checks the order of the keys as well as their names, so a reordered record
    // fails too.
    EXPECT_EQ(keys, TestSupport::SavedRecordKeys());
    // No argument sets a name, so this is the one the program stores by itself. It also shows that
    // non-ASCII text comes through both layers of JSON intact.
    EXPECT_EQ(record.at("playerName"), "玩家");
}

// Seeded runs of several matches on the virtual clock repeat byte for byte, the
// rate-us refusal the autopilot's menu gives along the way included: its time
// comes from the run's clock, not the wall clock.
TEST_F(HeadlessRunTest, TwoSeededRunsOfSeveralMatchesGiveTheSameResultsAndSavedGame) {
    struct Outcome {
        std::string Result;
        std::vector<std::string> Matches; // what each match did, without its cost figures
        nlohmann::ordered_json Record;
    };
    const auto run = [this](const TestSupport::TempDir& dir) {
        const fs::path stats = dir.Path() / "stats.jsonl", result = dir.Path() / "result.json";
        const RunResult r =
            RunProgram({"--headless", "--autopilot", "--matches", "4", "--seed", "3", "--data-dir",
                        (dir.Path() / "data").string(), "--assets", TestSupport::AssetsDir().string(),
                        "--result-json", result.string(), "--match-stats", stats.string()},
                       errFolder.Path());
        EXPECT_EQ(r.exitCode, 0) << r.errors;
        Outcome out;
        out.Result = ReadFile(result);
        std::istringstream lines(ReadFile(stats));
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json m = nlohmann::json::parse(line);
            out.Matches.push_back(m.at("reason").dump() + " " + m.at("time").dump() + " " +
                                  m.at("frames").dump());
        }
        const nlohmann::json prefs =
            nlohmann::json::parse(ReadFile(dir.Path() / "data" / "preferences.json"));
        out.Record = nlohmann::ordered_json::parse(prefs.at("gamedata").get<std::string>());
        return out;
    };
    TestSupport::TempDir first, second;
    const Outcome a = run(first), b = run(second);
    ASSERT_EQ(a.Matches.size(), 4u);
    ASSERT_TRUE(a.Record.at("RateUsFirstCancelDone").get<bool>()) << "the prompt was refused on the way";
    EXPECT_GT(a.Record.at("LastCancelTime").get<std::int64_t>(), 0);
    EXPECT_FALSE(a.Result.empty());
    EXPECT_EQ(a.Result, b.Result);
    EXPECT_EQ(a.Matches, b.Matches);
    EXPECT_EQ(a.Record.dump(), b.Record.dump());
}

// The damaged files are logged as errors: --strict turns the run's 0 into 4 and
// shows the first such line.
TEST_F(HeadlessRunTest, GarbagePreferencesFileIsKeptAsideAndThePlayGoesOn) {
    // The text breaks off inside the inner string, so even the outer object cannot be parsed. The
    // next test covers a readable file with a bad record inside.
    const std::string garbage = "{\"gamedata\": \"{\\\"TotalSess";
    data.Write("preferences.json", garbage);
    const RunResult r = Play();
    ASSERT_EQ(r.exitCode, 4) << r.errors;
    EXPECT_NE(r.errors.find("error(s) logged, the first: Preferences file"), std::string::npos) << r.errors;
    // The count is 1 because the run began with a new record, and it was written to a readable
    // preferences.json in place of the damaged one.
    EXPECT_EQ(SavedRecord().at("TotalSessionsPlayed"), 1);
    bool keptAside = false;
    // The rest of the file name varies, so the copy is found by its prefix; rfind with position 0
    // is a starts-with test. The content must match byte for byte, since a renamed but altered
    // file would lose the player's data.
    for (const auto& entry : fs::directory_iterator(data.Path()))
        if (entry.path().filename().string().rfind("preferences.json.unreadable-", 0) == 0)
            keptAside = data.Read(entry.path()) == garbage;
    EXPECT_TRUE(keptAside);
}

TEST_F(HeadlessRunTest, GamedataThatIsNotJsonIsKeptUnderASecondKeyAndThePlayGoesOn) {
    // The file itself is valid JSON and just the value of gamedata is not, so the unrelated key
    // "other" must survive the repair.
    data.Write("preferences.json", R"({"gamedata": "this is not a saved record", "other": "kept"})");
    const RunResult r = Play();
    ASSERT_EQ(r.exitCode, 4) << r.errors;
    EXPECT_NE(r.errors.find("the first: Saved game data"), std::string::npos) << r.errors;
    const nlohmann::json prefs = Preferences();
    EXPECT_EQ(SavedRecord().at("TotalSessionsPlayed"), 1);
    EXPECT_EQ(prefs.at("other"), "kept");
    // Counted rather than merely found, so that keeping the same bad value under two keys would
    // fail as well.
    int aside = 0;
    for (const auto& [key, value] : prefs.items())
        if (key.rfind("gamedata.unreadable.", 0) == 0 && value == "this is not a saved record") ++aside;
    EXPECT_EQ(aside, 1);
}

// What the analytics services receive of a whole match, against its result.
TEST_F(HeadlessRunTest, AMatchReportsItsStartAndFinishToTheAnalyticsServices) {
    for (const char* seed : {"1", "2"}) {
        SCOPED_TRACE(std::string("seed ") + seed);
        const RunResult r = RunProgram({"--headless", "--data-dir", data.Path().string(), "--assets",
                                        TestSupport::AssetsDir().string(), "--level", firstLevel, "--seed",
                                        seed, "--autopilot", "--strict", "--result-json", "-"},
                                       errFolder.Path());
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        const nlohmann::json result = nlohmann::json::parse(r.output);
        std::vector<nlohmann::ordered_json> events;
        std::istringstream lines(data.Read("analytics/appmetrica.jsonl"));
        for (std::string line; std::getline(lines, line);)
            events.push_back(nlohmann::ordered_json::parse(line));
        // Other events (a revive offer's advert) may come between the two.
        auto last = [&events](const char* name) {
            for (auto it = events.rbegin(); it != events.rend(); ++it)
                if ((*it)["event"] == name) return *it;
            return nlohmann::ordered_json{{"event", ""}, {"props", nlohmann::ordered_json::object()}};
        };
        ASSERT_GE(events.size(), 2u);
        const nlohmann::ordered_json start = last("level_start");
        const nlohmann::ordered_json finish = last("level_finish");
        ASSERT_EQ(finish["event"], events.back()["event"]) << "the finish is the last event";
        auto keys = [](const nlohmann::ordered_json& props) {
            std::vector<std::string> k;
            for (const auto& item : props.items())
                k.push_back(item.key());
            return k;
        };
        EXPECT_EQ(start["event"], "level_start");
        EXPECT_EQ(keys(start["props"]), (std::vector<std::string>{"ab_group", "level_name", "level_count",
                                                                  "field_number", "field_max"}));
        EXPECT_EQ(start["props"]["field_number"], "1");
        EXPECT_EQ(finish["event"], "level_finish");
        EXPECT_EQ(keys(finish["props"]),
                  (std::vector<std::string>{"ab_group", "level_name", "field_number", "level_count",
                                            "field_max", "result", "death_reason", "time", "place",
                                            "continue", "kills", "progress"}));
        const auto& f = finish["props"];
        EXPECT_EQ(f["level_count"], start["props"]["level_count"]);
        EXPECT_EQ(f["result"], result["reason"] == "timeout" ? "win" : "lose");
        int place = 0;
        for (std::size_t i = 0; i < result["players"].size(); ++i)
            if (result["players"][i]["isPlayer"].get<bool>()) {
                place = static_cast<int>(i) + 1;
                EXPECT_EQ(f["kills"], std::to_string(result["players"][i]["kills"].get<int>()));
                EXPECT_NEAR(std::stod(f["progress"].get<std::string>()),
                            result["players"][i]["share"].get<double>(), 0.05);
            }
        EXPECT_EQ(f["place"], std::to_string(place));
        const double played = std::stod(f["time"].get<std::string>());
        EXPECT_GE(played, 0.0);
        EXPECT_LE(played,
                  result["time"].get<double>() + 1.0); // whole seconds; the clock stops while a wreck waits
        // Level progression reaches its own service; the others were initialised.
        EXPECT_NE(data.Read("analytics/gameanalytics.jsonl").find("\"status\":\"complete\""),
                  std::string::npos);
        EXPECT_FALSE(data.Read("analytics/facebook.jsonl").empty());
        EXPECT_FALSE(data.Read("analytics/firebase.jsonl").empty());
    }
}

TEST_F(HeadlessRunTest, UnknownLevelStopsWithAMessageAndCodeTwo) {
    const RunResult r =
        RunProgram({"--headless", "--data-dir", data.Path().string(), "--assets",
                    TestSupport::AssetsDir().string(), "--level", "no_such_field", "--duration", "1"},
                   errFolder.Path());
    EXPECT_EQ(r.exitCode, 2);
    // The message has to repeat the name that was asked for, so that a mistyped level can be
    // spotted.
    EXPECT_NE(r.errors.find("no_such_field"), std::string::npos) << r.errors;
}

TEST_F(HeadlessRunTest, RunShorterThanThePreparationCountsNoSession) {
    // Half a second ends the run before play begins, yet the run counts as a success. The record
    // must still be saved, with 0, because SavedRecord throws when there is none.
    const RunResult r = Play(0.5);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(SavedRecord().at("TotalSessionsPlayed"), 0);
}

// ---------------------------------------------------------------- runs that cannot go on

class BadRunTest : public HeadlessRunTest {
protected:
    // The usual headless match arguments followed by extra.
    // The usual data folder unless dataDir is given.
    std::vector<std::string> MatchArgs(std::vector<std::string> extra, const fs::path& assets,
                                       const fs::path& dataDir = {}) const {
        // An empty path stands for "not given", so an empty data folder name cannot be tested
        // through this function.
        const fs::path folder = dataDir.empty() ? data.Path() : dataDir;
        // One frame keeps a case short if the program wrongly accepts its arguments: it then ends
        // by itself and fails the exit code check.
        std::vector<std::string> args{"--headless", "--data-dir",    folder.string(),
                                      "--assets",   assets.string(), "--level",
                                      firstLevel,   "--frames",      "1"};
        // Extras come last, so an option may appear twice: the negative frames case passes
        // --frames 1 and then --frames -5, and the second value must be the one complained about.
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // Holds broken assets and input scripts, away from the data folder that the program itself
    // writes to.
    TestSupport::TempDir scratch;
};

TEST_F(BadRunTest, BadCommandLinesAndFoldersStopWithCodeTwoAndOneLineNamingTheCulprit) {
    const fs::path file = scratch.Write("a_file", "not a folder");
    const fs::path empty = scratch.Path() / "empty";
    fs::create_directories(empty);
    // The shipped assets without the truck model the harvester design and the default skin name.
    const fs::path noTruck = scratch.Path() / "no_truck";
    fs::copy(TestSupport::AssetsDir(), noTruck, fs::copy_options::recursive);
    fs::remove(noTruck / "models" / "truck.json");
    const fs::path assets = TestSupport::AssetsDir();
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"negative seed", MatchArgs({"--seed", "-1"}, assets), "--seed: must be a whole number"},
        {"negative frames", MatchArgs({"--frames", "-5"}, assets), "--frames: must be a whole number"},
        {"negative duration", MatchArgs({"--duration", "-5"}, assets), "--duration: must be a number"},
        {"negative fps", MatchArgs({"--fps", "-5"}, assets), "--fps: must be a frame rate"},
        {"unknown option", MatchArgs({"--bogus"}, assets), "--bogus"},
        {"headless without an end", {"--headless", "--data-dir", data.Path().string()}, "--headless needs"},
        {"data folder is a file", MatchArgs({}, assets, file), "is a file, not a folder"},
        {"data folder under a file", MatchArgs({}, assets, file / "sub"), "cannot create the folder"},
        {"assets folder empty", MatchArgs({}, empty), "plants.json: cannot open the file"},
        // The default skin's trucks name it first.
        {"model file missing", MatchArgs({}, noTruck), "skins[0].truckModel: \"truck\": no such model"},
        {"screenshot of a headless run",
         MatchArgs({"--screenshot", (scratch.Path() / "s.png").string()}, assets), "--screenshot"},
        {"screenshot into a missing folder",
         {"--data-dir", data.Path().string(), "--screenshot", (scratch.Path() / "no" / "s.png").string()},
         "--screenshot"},
        {"result into a missing folder",
         MatchArgs({"--result-json", (scratch.Path() / "no" / "r.json").string()}, assets), "--result-json"},
        {"culture without a table", MatchArgs({"--culture", "de-DE"}, assets),
         "--culture de-DE: no locale table"},
        {"culture that is a path", MatchArgs({"--culture", "../../etc"}, assets),
         "--culture ../../etc: no locale"},
        {"unknown advert outcome", MatchArgs({"--ads", "sometimes"}, assets), "--ads: sometimes"},
        {"input script missing", MatchArgs({"--input", (scratch.Path() / "none.jsonl").string()}, assets),
         "cannot open the input script"},
        {"input script with a bad line",
         MatchArgs(
             {"--input", scratch.Write("bad.jsonl", "{\"t\": 1, \"tap\": \"A\"}\n{\"t\": 2}\n").string()},
             assets),
         "bad.jsonl: line 2: expected exactly one of"},
        {"input tapping a widget that is not there",
         MatchArgs(
             {"--input", scratch.Write("tap.jsonl", "{\"t\": 0, \"tap\": \"MainMenu/Play\"}\n").string()},
             assets),
         "line 1.tap: no visible widget at this path (value: MainMenu/Play)"},
        {"UI dump into a missing folder",
         MatchArgs({"--dump-ui", (scratch.Path() / "no" / "ui.json").string()}, assets), "--dump-ui"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunResult r = RunProgram(c.args, errFolder.Path());
        EXPECT_EQ(r.exitCode, 2) << r.errors;
        EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
        EXPECT_EQ(LineCount(r.errors), 1) << r.errors;
    }
}

// Shipped files that start-up does not read yet (their subsystems are not part
// of the scene yet): the game still starts when they are broken. A file that
// start-up learns to read must leave this list.
const std::set<fs::path> kNotReadAtStartUp = {};

// Every designer file the game ships, broken in turn in a copy of the assets:
// the game refuses to start with code 2 and one line naming that file.
TEST_F(BadRunTest, EveryShippedDesignerFileBrokenInTurnStopsStartUpNamingIt) {
    std::vector<fs::path> files;
    // Sound recipes are the clip generator's input (tools/sfxgen checks them); the game reads the clips.
    const fs::path toolInputs = "audio/recipes";
    for (const auto& entry : fs::recursive_directory_iterator(TestSupport::AssetsDir()))
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            const fs::path file = fs::relative(entry.path(), TestSupport::AssetsDir());
            if (file.parent_path() != toolInputs) files.push_back(file);
        }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 20u);
    const fs::path assets = scratch.Path() / "assets";
    // Two ways to break a file: cut in half (not JSON any more), and a key no loader knows.
    const std::vector<std::pair<const char*, std::function<std::string(const std::string&)>>> breaks = {
        {"cut in half", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
        {"unknown key",
         [](const std::string& text) {
             nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
             if (doc.is_object())
                 doc["zz_no_such_key"] = 1;
             else
                 doc.push_back(nlohmann::ordered_json{{"zz_no_such_key", 1}});
             return doc.dump(2);
         }},
    };
    for (const fs::path& file : files) {
        for (const auto& [how, breakIt] : breaks) {
            SCOPED_TRACE(file.string() + ", " + how);
            fs::remove_all(assets);
            fs::copy(TestSupport::AssetsDir(), assets, fs::copy_options::recursive);
            std::ofstream(assets / file, std::ios::trunc)
                << breakIt(ReadFile(TestSupport::AssetsDir() / file));
            const RunResult r = RunProgram(MatchArgs({}, assets), errFolder.Path());
            if (kNotReadAtStartUp.count(file)) {
                EXPECT_NE(r.exitCode, 2) << "start-up reads it now: take it off kNotReadAtStartUp";
                continue;
            }
            EXPECT_EQ(r.exitCode, 2) << r.errors;
            EXPECT_NE(r.errors.find((assets / file).string()), std::string::npos) << r.errors;
            EXPECT_EQ(LineCount(r.errors), 1) << r.errors;
        }
    }
}

TEST_F(BadRunTest, AWindowWithoutADisplayStopsAtOnceWithCodeOneSuggestingHeadless) {
    // This environment replaces the inherited one, so a display variable of the machine running
    // the tests cannot leak in. The null check matters because building a std::string from a null
    // pointer is undefined.
    const std::string path = std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
    // A Wayland client looks for its socket in this folder. Pointing it at the scratch folder
    // hides a real desktop session.
    const std::string runtime = "XDG_RUNTIME_DIR=" + scratch.Path().string();
    // A runtime directory is expected to be accessible to its owner alone, which is mode 0700.
    fs::permissions(scratch.Path(), fs::perms::owner_all);
    // No DISPLAY at all, and one with no server behind it.
    const std::vector<std::vector<std::string>> environments = {{path, runtime},
                                                                {path, runtime, "DISPLAY=:97"}};
    for (const auto& env : environments) {
        // The last entry is the one that differs between the two: the runtime folder for the
        // first, DISPLAY=:97 for the second.
        SCOPED_TRACE(env.back());
        const RunResult r =
            RunProgram({"--data-dir", data.Path().string(), "--frames", "3"}, errFolder.Path(), &env);
        EXPECT_EQ(r.exitCode, 1) << r.errors;
        EXPECT_NE(r.errors.find("cannot open the game window"), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find("run with --headless"), std::string::npos) << r.errors;
        // The data folder is shared by both rounds, so neither of them may leave a preferences
        // file.
        EXPECT_FALSE(fs::exists(data.Path() / "preferences.json")) << "it stopped before playing";
    }
}

// /proc/self is a folder nobody can create files in, root included.
TEST_F(BadRunTest, AMatchWhoseProgressCannotBeSavedSaysSoAndExitsThree) {
    const RunResult r =
        RunProgram({"--headless", "--data-dir", "/proc/self", "--assets", TestSupport::AssetsDir().string(),
                    "--level", firstLevel, "--duration", "2"},
                   errFolder.Path());
    // Level and duration are valid, so the match itself runs and the save is what fails. The code
    // must be 3 even under --strict, whose own code for logged errors is 4.
    EXPECT_EQ(r.exitCode, 3) << r.errors;
    EXPECT_NE(r.errors.find("cropchain: progress could not be saved: /proc/self/preferences.json"),
              std::string::npos)
        << r.errors;
}

TEST_F(BadRunTest, TheLogGoesToStandardErrorSoTheResultOnStandardOutputStaysJson) {
    const RunResult r = RunProgram({"--headless", "--data-dir", data.Path().string(), "--assets",
                                    TestSupport::AssetsDir().string(), "--level", firstLevel, "--frames",
                                    "120", "--log", "--result-json", "-"},
                                   errFolder.Path());
    // Stays 0 under --strict although a warning is logged, as checked next: a warning does not
    // count as an error.
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.errors.find("[cropchain] [warning] Remote configuration"), std::string::npos) << r.errors;
    // With exceptions turned off, bad input yields a discarded value, so the check below can print
    // the offending output. Any log line mixed into stdout would make the parse fail.
    const nlohmann::json result = nlohmann::json::parse(r.output, nullptr, false);
    ASSERT_FALSE(result.is_discarded()) << r.output;
    EXPECT_EQ(result.at("level"), firstLevel);
}

} // namespace
