// Whole headless runs of the cropchain program against one data folder: the
// session count survives from run to run in the stored record, and a damaged
// data folder still starts and plays.
#include "support/AssetsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The program built next to this test program (the build folder's root).
fs::path FindProgram() {
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        const fs::path candidate = dir / "cropchain";
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

// Runs the program with args (no shell, so paths pass through unchanged);
// stderr is collected.
RunResult RunProgram(const std::vector<std::string>& args, const fs::path& errFile) {
    const fs::path program = FindProgram();
    RunResult result;
    if (program.empty()) return result;
    std::vector<std::string> all{program.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return result;
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    std::ifstream in(errFile);
    result.errors.assign(std::istreambuf_iterator<char>(in), {});
    return result;
}

// The keys of the saved record, in declaration order.
const std::vector<std::string> kSavedKeys = {
    "isSfxOn",
    "isMusicOn",
    "isVibroOn",
    "playerName",
    "bestPercentLevels",
    "HarvestedPlantsData",
    "NonTransferredPlants",
    "lastOpenLevel",
    "LastOpenLevelId",
    "StartBigger",
    "LevelToBest",
    "GDPRData",
    "TotalSessionsPlayed",
    "RateUsDeniedCompletely",
    "RateUsFirstCancelDone",
    "RateUsSecondCancelPerformed",
    "LastCancelTime",
    "RateUsLevelUnlocks",
    "RateUsSessionsPlayed",
    "CurrentSkinGroup",
    "UnlockedSkinGroups",
    "ABGroup",
    "ABTestName",
    "CombinedAB",
};

class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (FindProgram().empty()) FAIL() << "the cropchain program is not built next to the test programs";
        std::ifstream in(TestSupport::AssetsDir() / "levels.json");
        firstLevel = nlohmann::json::parse(in).at("levels").at(0).at("levelId").get<std::string>();
    }

    // One headless match of seconds on the first level in the test's data folder.
    RunResult Play(double seconds = 2.0) {
        return RunProgram({"--headless", "--data-dir", data.Path().string(), "--assets",
                           TestSupport::AssetsDir().string(), "--level", firstLevel, "--duration",
                           std::to_string(seconds)},
                          errFolder.Path() / "stderr.txt");
    }
    nlohmann::json Preferences() const { return nlohmann::json::parse(data.Read("preferences.json")); }
    nlohmann::ordered_json SavedRecord() const {
        return nlohmann::ordered_json::parse(Preferences().at("gamedata").get<std::string>());
    }

    TestSupport::TempDir data;
    TestSupport::TempDir errFolder;
    std::string firstLevel;
};

TEST_F(HeadlessRunTest, TwoRunsLeaveTwoSessionsInTheSavedRecord) {
    for (int run = 1; run <= 2; ++run) {
        const RunResult r = Play();
        ASSERT_EQ(r.exitCode, 0) << "run " << run << ": " << r.errors;
        EXPECT_EQ(SavedRecord().at("TotalSessionsPlayed"), run);
    }
    const nlohmann::ordered_json record = SavedRecord();
    std::vector<std::string> keys;
    for (const auto& item : record.items())
        keys.push_back(item.key());
    EXPECT_EQ(keys, kSavedKeys);
    EXPECT_EQ(record.at("playerName"), "玩家");
}

TEST_F(HeadlessRunTest, GarbagePreferencesFileIsKeptAsideAndThePlayGoesOn) {
    const std::string garbage = "{\"gamedata\": \"{\\\"TotalSess";
    data.Write("preferences.json", garbage);
    const RunResult r = Play();
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(SavedRecord().at("TotalSessionsPlayed"), 1);
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(data.Path()))
        if (entry.path().filename().string().rfind("preferences.json.unreadable-", 0) == 0)
            keptAside = data.Read(entry.path()) == garbage;
    EXPECT_TRUE(keptAside);
}

TEST_F(HeadlessRunTest, GamedataThatIsNotJsonIsKeptUnderASecondKeyAndThePlayGoesOn) {
    data.Write("preferences.json", R"({"gamedata": "this is not a saved record", "other": "kept"})");
    const RunResult r = Play();
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const nlohmann::json prefs = Preferences();
    EXPECT_EQ(SavedRecord().at("TotalSessionsPlayed"), 1);
    EXPECT_EQ(prefs.at("other"), "kept");
    int aside = 0;
    for (const auto& [key, value] : prefs.items())
        if (key.rfind("gamedata.unreadable.", 0) == 0 && value == "this is not a saved record") ++aside;
    EXPECT_EQ(aside, 1);
}

TEST_F(HeadlessRunTest, UnknownLevelStopsWithAMessageAndCodeTwo) {
    const RunResult r =
        RunProgram({"--headless", "--data-dir", data.Path().string(), "--assets",
                    TestSupport::AssetsDir().string(), "--level", "no_such_field", "--duration", "1"},
                   errFolder.Path() / "stderr.txt");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("no_such_field"), std::string::npos) << r.errors;
}

TEST_F(HeadlessRunTest, RunShorterThanThePreparationCountsNoSession) {
    const RunResult r = Play(0.5);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(SavedRecord().at("TotalSessionsPlayed"), 0);
}

} // namespace
