// Whole headless matches in this process: every default level plays to its end
// with a valid result (every rival in a skin variant other than the user's), rivals die and come back renamed
// in their own look, spilled sheaves get picked up, and a seeded match gives the same bytes again, also with
// the job system held to one thread. Every match runs strict: an error logged on the way (a per-frame
// exception caught included) fails it.
#include "app/GameApp.h"
#include "app/MatchScene.h"
#include "core/GameFlow.h"
#include "core/IUpdatable.h"
#include "core/UpdateSystemExt.h"
#include "core/signals/Hub.h"
#include "engine/ecs/JobScheduler.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"
#include "progress/GameContent.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Plays complete headless matches through App::GameApp and judges them mostly by the JSON result
// each one leaves in a temporary folder. The fixture turns a level, a seed and a file name into a
// command line; Play starts, runs and shuts down one application with it and hands back the file's
// text, which the tests parse or compare byte for byte. Tests that watch or disturb a match drive
// the application themselves, because subscriptions and extra updatables have to be added between
// StartUp and Run.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MatchRunnerIntegrationTest : public ::testing::Test {
protected:
    // The result name also names the data folder ("a.json" saves under "data-a.json"), so matches
    // with different names in one test do not start from each other's saved progress. Reusing a
    // name would make the second match start on the first one's save.
    App::CommandLine Options(const std::string& level, std::uint64_t seed, const std::string& result) {
        App::CommandLine o;
        o.Headless = true;
        o.Level = level;
        o.Seed = seed;
        o.Autopilot = true;
        o.ResultJson = (dir.Path() / result).string();
        o.DataDir = (dir.Path() / ("data-" + result)).string();
        o.AssetsDir = TestSupport::AssetsDir().string();
        return o;
    }
    // Plays one match with a fresh application and returns the result file's text.
    std::string Play(const std::string& level, std::uint64_t seed, const std::string& result) {
        App::GameApp app(Options(level, seed, result));
        app.StartUp();
        // A failed run does not stop here: the text is still read, and ReadAll gives an empty
        // string if no file was written, so callers must not take the text for valid.
        EXPECT_EQ(app.Run(), 0);
        app.ShutDown();
        return ReadAll(dir.Path() / result);
    }

    // Both members outlive the applications, which are locals of the test bodies: the folder is
    // still there, and the log still watched, while an application is torn down.
    TestSupport::TempDir dir;
    TestSupport::StrictLog strict;
};

TEST_F(MatchRunnerIntegrationTest, EveryDefaultLevelPlaysToAValidResult) {
    std::vector<std::pair<std::string, int>> levels;
    {
        // The probe only supplies the level list. Ids and rival counts are copied out because the
        // content goes away with the probe at the end of this block, before the first match
        // starts.
        App::GameApp probe(Options("meadow", 1, "probe.json"));
        probe.StartUp();
        for (const auto& l : probe.Content().Levels.Levels())
            levels.emplace_back(l.LevelId(), l.BotsCount());
    }
    // Without this the loop below would pass on an empty list.
    ASSERT_GE(levels.size(), 7u);
    for (const auto& [level, bots] : levels) {
        SCOPED_TRACE(level);
        const nlohmann::json r = nlohmann::json::parse(Play(level, 7, level + ".json"));
        EXPECT_EQ(r["level"], level);
        EXPECT_EQ(r["seed"], 7);
        EXPECT_TRUE(r["reason"] == "timeout" || r["reason"] == "collision") << r["reason"];
        EXPECT_GT(r["time"].get<double>(), 0.0);
        EXPECT_GT(r["frames"].get<long long>(), 0);
        const auto total = r["plantsTotalCost"].get<long long>();
        const auto gathered = r["plantsGatheredCost"].get<long long>();
        EXPECT_GT(total, 0);
        EXPECT_GT(gathered, 0) << "somebody harvested";
        EXPECT_LE(gathered, total);
        // The user is listed besides the rivals: a level with 6 bots must report 7 players.
        ASSERT_EQ(r["players"].size(), static_cast<std::size_t>(bots + 1));
        int users = 0;
        // Starts above any share, so the first entry passes; after that each share may equal the
        // one before but not exceed it: 0.4, 0.4, 0.2 is in order, 0.2, 0.4 is not.
        double previous = 1e9;
        // Every harvester wears a skin; rivals a variant index other than the user's, and no two the same
        // look.
        int userVariant = -1;
        // Equal pairs of group and variant collapse into one entry, so 7 players with two alike
        // give a size of 6 and fail the comparison below.
        std::set<std::pair<std::string, int>> looks;
        for (const auto& p : r["players"]) {
            ASSERT_TRUE(p["skin"].is_object()) << p;
            looks.emplace(p["skin"]["group"].get<std::string>(), p["skin"]["variant"].get<int>());
            if (p["isPlayer"].get<bool>()) userVariant = p["skin"]["variant"].get<int>();
        }
        EXPECT_EQ(looks.size(), r["players"].size()) << r["players"];
        // Needs a second pass: the user can stand anywhere in the leaderboard, so the variant to
        // compare with is known only after the whole list was read.
        for (const auto& p : r["players"])
            if (!p["isPlayer"].get<bool>()) {
                EXPECT_NE(p["skin"]["variant"].get<int>(), userVariant) << p;
            }
        for (const auto& p : r["players"]) {
            users += p["isPlayer"].get<bool>() ? 1 : 0;
            EXPECT_FALSE(p["name"].get<std::string>().empty());
            EXPECT_LE(p["share"].get<double>(), previous) << "leaderboard order";
            previous = p["share"].get<double>();
            EXPECT_GE(p["level"].get<int>(), 1);
            EXPECT_LE(p["level"].get<int>(), Harvesters::HarvesterMachine::MaxLevel);
            EXPECT_GE(p["trucks"].get<int>(), 0);
            EXPECT_GE(p["kills"].get<int>(), 0);
        }
        EXPECT_EQ(users, 1);
    }
}

TEST_F(MatchRunnerIntegrationTest, RivalsDieRespawnRenamedInTheirLookAndSpillSheavesOthersPickUp) {
    App::GameApp app(Options("golden_prairie", 3, "watched.json"));
    app.StartUp();
    // Per player index: the names and looks seen at each spawn.
    std::map<int, std::vector<std::string>> names;
    // A set is enough for looks, where only the number of different ones matters; the names need a
    // list, because their order of appearance is compared.
    std::map<int, std::set<std::string>> looks;
    int rivalDeaths = 0, sheavesCollected = 0;
    std::set<Harvesters::HarvesterMachine*> collectors;
    Rx::CompositeDisposable watch;
    // Subscribed before Run, so that the first spawn under each index is recorded as well as the
    // later ones.
    Core::Hub::HarvesterSpawned
        .Subscribe([&](Harvesters::HarvesterMachine* h) {
            if (h->IsPlayer()) return;
            names[h->PlayerIndex()].push_back(Harvesters::HarvesterSpawner::GetPlayerName(*h));
            if (const Harvesters::PlayerData* d =
                    Harvesters::HarvesterSpawner::GetDataByIndex(h->PlayerIndex()))
                looks[h->PlayerIndex()].insert(d->Skin.Id);
        })
        .AddTo(watch);
    Core::Hub::HarvesterExploded
        .Subscribe([&](Harvesters::HarvesterMachine* h) {
            if (!h->IsPlayer()) ++rivalDeaths;
        })
        .AddTo(watch);
    Core::Hub::SheafCollected
        .Subscribe([&](const Core::SheafCollectedData& d) {
            ++sheavesCollected;
            collectors.insert(d.Machine);
        })
        .AddTo(watch);
    EXPECT_EQ(app.Run(), 0);
    // The handlers write to locals of this test, so they are cut off before the counts are judged
    // and the application shuts down.
    watch.Dispose();

    EXPECT_GT(rivalDeaths, 0);
    int respawned = 0;
    for (const auto& [index, seen] : names) {
        // One recorded spawn means this rival never came back, so there is nothing to compare.
        if (seen.size() < 2) continue;
        ++respawned;
        // Only neighbouring names are compared: A, B, A passes, A, A does not.
        for (std::size_t i = 1; i < seen.size(); ++i)
            EXPECT_NE(seen[i], seen[i - 1]) << "index " << index;
        EXPECT_EQ(looks[index].size(), 1u) << "index " << index << " keeps its look";
    }
    EXPECT_GT(respawned, 0) << "a dead rival came back under its index";
    EXPECT_GT(sheavesCollected, 0) << "spilled sheaves were picked up";
    app.ShutDown();
}

TEST_F(MatchRunnerIntegrationTest, SameSeedSameBytesAlsoOnOneThread) {
    const std::string first = Play("cabbage_patch", 11, "a.json");
    const std::string second = Play("cabbage_patch", 11, "b.json");
    // The setting reaches beyond one application, so it is put back to 0 after the single-threaded
    // match; otherwise the last match here and later tests would run with it too.
    ECS::Jobs::SetWorkerCount(1);
    const std::string single = Play("cabbage_patch", 11, "c.json");
    ECS::Jobs::SetWorkerCount(0);
    // Three missing files would all read as empty text and compare equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, single);
    EXPECT_NE(first, Play("cabbage_patch", 12, "d.json")) << "another seed plays another match";
}

// One part of the user's harvester whose per-frame update throws.
class JammedReel final : public Core::IUpdatable {
public:
    void OnSystemUpdate(float) override {
        // Counted before the throw, so the failing call itself shows in Calls.
        ++Calls;
        throw std::runtime_error("the reel is jammed");
    }
    int Calls = 0;
};

TEST_F(MatchRunnerIntegrationTest, AHarvesterWhoseUpdateThrowsFailsTheTestAndTheMatchGoesOn) {
    // Registered below by address, so it is declared outside the block in which the application
    // lives.
    JammedReel reel;
    App::CommandLine options = Options("meadow", 5, "jammed.json");
    options.Duration = 3.0;
    // Passes only if the block raises exactly one non-fatal failure containing this text. A
    // nonzero exit code from Run would add a second failure and fail the test as well.
    EXPECT_NONFATAL_FAILURE(
        {
            App::GameApp app(options);
            app.StartUp();
            Core::UpdateSystemExt::StartUpdate(&reel);
            EXPECT_EQ(app.Run(), 0);
            app.ShutDown();
            strict.Check();
        },
        "1 error(s) logged, the first: [Update] Unhandled ex:: the reel is jammed Stack: ");
    // Were the part kept after its exception, the three seconds of play would call it again and
    // again.
    EXPECT_EQ(reel.Calls, 1) << "the dispatch drops a part that threw";
    const nlohmann::json r = nlohmann::json::parse(ReadAll(dir.Path() / "jammed.json"));
    EXPECT_GT(r["time"].get<double>(), 0.0) << "the match played on";
}

} // namespace
