// Boosters in whole headless matches: over seeded autopilot matches on every
// level, every kind of booster is activated at least once, and once each match
// is over every activation has ended and no harvester keeps a changed stat.
// The levels are given the group of all nine kinds, spawning often and without
// advert pick-ups (which wait for an offer panel), through a copy of the assets.
#include "app/FrequentBoosterAssets.h"
#include "app/GameApp.h"
#include "boosters/BoosterReactions.h"
#include "core/GameFlow.h"
#include "core/GameManager.h"
#include "engine/app/AppLoop.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/HarvesterSpawner.h"
#include "harvesters/PlayerData.h"
#include "harvesters/StatModifiers.h"
#include "support/AssetsDir.h"
#include "support/StrictLog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

json ReadJson(const std::filesystem::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

class BoosterMatchIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets = dir.Path() / "assets";
        levelIds = AppTests::CopyAssetsWithFrequentBoosters(assets);
    }

    App::CommandLine Options(const std::string& level, std::uint64_t seed) {
        App::CommandLine o;
        o.Headless = true;
        o.Level = level;
        o.Seed = seed;
        o.Autopilot = true;
        o.Duration = 75.0;
        o.ResultJson = (dir.Path() / (level + ".json")).string();
        o.DataDir = (dir.Path() / ("data-" + level)).string();
        o.AssetsDir = assets.string();
        return o;
    }

    // Every harvester of the match is as it was before any booster.
    static void ExpectUnboosted(const Harvesters::HarvesterMachine& h) {
        SCOPED_TRACE(h.Object().Name());
        const auto* reactions = h.Object().GetComponent<Boosters::BoosterReactions>();
        ASSERT_NE(reactions, nullptr) << "every harvester carries its reactions";
        EXPECT_TRUE(reactions->AttachedBoosters().empty());
        EXPECT_EQ(h.Object().GetComponent<Harvesters::StatModifiers>()->ActiveCount(), 0u);
        EXPECT_FLOAT_EQ(h.SpeedMultiplier(), 1.0f);
        EXPECT_EQ(h.OverrideReelLevel(), -1);
        EXPECT_EQ(h.AmountPerTruckMultiplier(), 1);
        EXPECT_EQ(h.CurrentTruckModelPrefab(), h.TruckTrailDefaultModel());
        EXPECT_FALSE(h.IsInvulnerable());
        if (!h.IsDead()) {
            EXPECT_TRUE(h.Reel()->Object().ActiveSelf()) << "no saw keeps the reel away";
        }
    }

    TestSupport::TempDir dir;
    TestSupport::StrictLog strict;
    std::filesystem::path assets;
    std::vector<std::string> levelIds;
};

TEST_F(BoosterMatchIntegrationTest, EveryKindIsUsedAndEveryActivationEndsWithTheMatch) {
    std::set<std::string> used;
    int activations = 0;
    for (const std::string& level : levelIds) {
        SCOPED_TRACE(level);
        App::GameApp app(Options(level, 5));
        app.StartUp();
        ASSERT_EQ(app.Run(), 0);
        const json result = ReadJson(dir.Path() / (level + ".json"));
        for (const json& p : result["players"]) {
            double previous = -1.0;
            for (const json& b : p["boosters"]) {
                used.insert(b["id"].get<std::string>());
                ++activations;
                EXPECT_GE(b["time"].get<double>(), previous) << "in order of activation";
                previous = b["time"].get<double>();
            }
        }
        // The match ends (if the duration came first: by the clock, or by refusing a revive), and a frame
        // later every booster is gone and every change undone.
        Core::GameManager& manager = *app.Flow().Manager;
        if (manager.CurrentState() == Core::GameState::Revive)
            manager.CancelRevive();
        else if (manager.CurrentState() != Core::GameState::GameOver)
            manager.ForceTimeout();
        for (int i = 0; i < 600 && manager.CurrentState() != Core::GameState::GameOver; ++i)
            app.Loop().RunFrame();
        ASSERT_EQ(manager.CurrentState(), Core::GameState::GameOver);
        app.Loop().RunFrames(2);
        for (const Harvesters::PlayerData* p : Harvesters::HarvesterSpawner::AllPlayers)
            if (p && p->Machine) ExpectUnboosted(*p->Machine);
        app.ShutDown();
    }
    EXPECT_EQ(used, (std::set<std::string>{"saw", "freeze", "reaper", "invulnerability", "speed", "mega_reel",
                                           "truck_multiplier", "bonus_plants", "companion"}))
        << activations << " activations";
}

} // namespace
