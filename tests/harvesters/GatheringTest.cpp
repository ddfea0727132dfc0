// Gathering into trucks and resource units, and the level it earns.
#include "HarvesterFixture.h"

#include "engine/services/PreferencesStore.h"
#include "harvesters/HarvesterReel.h"

#include <gtest/gtest.h>

#include <vector>

namespace HarvesterTests {
namespace {

using Harvesters::HarvesterMachine;

// Feeds harvest to a harvester and checks the trucks, resource units, share of the field and level
// that follow. Each gather books its value by kind; full truck loads lengthen the trail, and full
// base loads go out through the hub as units, which this fixture records. CheckLevelUp then turns
// the harvested share into a level, which in turn sets the reel. The share needs a field total
// from TrackCost; without one it stays zero.
class GatheringTest : public HarvesterFixture {
protected:
    void SetUp() override {
        HarvesterFixture::SetUp();
        Core::Hub::ResourceModified
            .Subscribe([this](const Core::ResourceModData& d) { units.push_back(d.Quantity); })
            .AddTo(subs);
    }
    void TearDown() override {
        subs.Dispose();
        HarvesterFixture::TearDown();
    }
    Rx::CompositeDisposable subs;
    // One entry for each published change, holding its quantity. The hub is shared, so units from
    // any harvester land here.
    std::vector<int> units;
};

struct LoadCase {
    int Multiplier;
    std::vector<std::int64_t> Gathers;
    int Trucks;
    std::vector<int> Units;
    // ModifiedLeft is what has not filled a truck, whose load grows with the multiplier; ValueLeft
    // is what has not filled a base load of 750.
    std::int64_t ModifiedLeft, ValueLeft;
};

class TruckArithmeticTest : public GatheringTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TruckArithmeticTest, FullLoadsBecomeTrucksAndBaseLoadsBecomeUnits) {
    const LoadCase c = GetParam();
    HarvesterMachine& h = Spawn(false);
    h.SetAmountPerTruckMultiplier(c.Multiplier);
    std::int64_t total = 0;
    for (std::int64_t v : c.Gathers) {
        h.GatherHarvestable(Wheat(), v);
        total += v;
    }
    EXPECT_EQ(h.TrailCount(), c.Trucks);
    // Compares the whole list, so a gather that fills no base load must publish nothing, and one
    // that fills three publishes a single 3.
    EXPECT_EQ(units, c.Units);
    const Harvesters::GatheredCropsData* g = h.GatheredCrops(Wheat());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ModifiedValue, c.ModifiedLeft);
    EXPECT_EQ(g->Value, c.ValueLeft);
    EXPECT_EQ(h.TotalHarvested(), total);
}

// With multiplier 2 a truck takes 1500, so 700 + 700 leaves 1400 waiting and no truck, while units
// still count at 750: one unit, 650 left.
INSTANTIATE_TEST_SUITE_P(Cases, TruckArithmeticTest,
                         ::testing::Values(LoadCase{1, {700, 100}, 1, {1}, 50, 50},
                                           LoadCase{2, {1500}, 1, {2}, 0, 0},
                                           LoadCase{1, {2300}, 3, {3}, 50, 50},
                                           LoadCase{2, {700, 700}, 0, {1}, 1400, 650},
                                           LoadCase{1, {749}, 0, {}, 749, 749}));

TEST_F(GatheringTest, KindsAreTalliedApartAndDeadHarvestersStillBook) {
    HarvesterMachine& h = Spawn(false);
    h.GatherHarvestable(Wheat(), 500);
    h.GatherHarvestable(Corn(), 500);
    // Together the kinds exceed 750, but neither fills a load alone.
    EXPECT_EQ(h.TrailCount(), 0);
    h.KillByEnemy();
    h.GatherHarvestable(Wheat(), 300);
    // 500 + 500 + 300: the part loads spilled at death are not taken off the total, and later
    // harvest is still added.
    EXPECT_EQ(h.TotalHarvested(), 1300);
    // No truck joins a dead harvester's trail.
    EXPECT_EQ(h.TrailCount(), 0);
}

TEST_F(GatheringTest, SharesCountLevelsAndTheLevelNeverDrops) {
    // Shares are percentages of this total: 160 of 100000 is 0.16.
    Core::ResourcesSystem::TrackCost(100000);
    HarvesterMachine& h = Spawn(false);
    h.GatherHarvestable(Wheat(), 160);
    EXPECT_DOUBLE_EQ(h.HarvestedAmount(), 0.2); // 0.16 to one decimal
    h.CheckLevelUp();
    EXPECT_EQ(h.HarvesterLevel(), 2);
    // The field grows: the share drops, the level stays.
    Core::ResourcesSystem::TrackCost(100000);
    // TrackCost adds up, so the field is now 200000 and 160 of it is 0.08, rounded to 0.1.
    EXPECT_DOUBLE_EQ(h.HarvestedAmount(), 0.1);
    h.CheckLevelUp();
    EXPECT_EQ(h.HarvesterLevel(), 2);
    h.GatherHarvestable(Wheat(), 440);
    // 600 of 200000 is 0.3, past the 0.25 that level 3 asks for.
    EXPECT_DOUBLE_EQ(h.HarvestedAmount(), 0.3);
    h.CheckLevelUp();
    EXPECT_EQ(h.HarvesterLevel(), 3);
}

TEST_F(GatheringTest, ThreeHundredOfAHundredThousandReachesLevelThree) {
    Core::ResourcesSystem::TrackCost(100000);
    HarvesterMachine& h = Spawn(false);
    int levelUps = 0;
    Core::Hub::PlayerLevelUp.Subscribe([&](HarvesterMachine*) { ++levelUps; }).AddTo(subs);
    h.GatherHarvestable(Wheat(), 300);
    h.CheckLevelUp();
    EXPECT_EQ(h.HarvesterLevel(), 3);
    // Reel levels count from 0 and harvester levels from 1, so level 3 shows as reel level 2.
    EXPECT_EQ(h.Reel()->CurrentReelLevel(), 2);
    EXPECT_TRUE(h.Reel()->IsScaleAnimating());
    // Going from level 1 to 3 in one check is announced once, not once for each level.
    EXPECT_EQ(levelUps, 1);
}

TEST_F(GatheringTest, NoFieldTotalMeansNoShareAndNoLevel) {
    HarvesterMachine& h = Spawn(false);
    h.GatherHarvestable(Wheat(), 10000);
    // A zero field total must give a zero share rather than a division by zero.
    EXPECT_EQ(h.HarvestedAmount(), 0.0);
    h.CheckLevelUp();
    EXPECT_EQ(h.HarvesterLevel(), 1);
}

struct GoalCase {
    int Level;
    float Next, Prev;
};

class GoalsTest : public GatheringTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(GoalsTest, GoalsOfEachLevel) {
    const GoalCase c = GetParam();
    HarvesterMachine& h = Spawn(false);
    h.SetHarvesterLevel(c.Level, true);
    EXPECT_FLOAT_EQ(h.NextGoal(), c.Next);
    EXPECT_FLOAT_EQ(h.PrevGoal(), c.Prev);
}

// From level 3 on there is no further threshold, so both goals stay at 0.25. Level 9 is capped to
// 4 and reads the same goals.
INSTANTIATE_TEST_SUITE_P(Levels, GoalsTest,
                         ::testing::Values(GoalCase{1, 0.1f, 0.05f}, GoalCase{2, 0.25f, 0.1f},
                                           GoalCase{3, 0.25f, 0.25f}, GoalCase{4, 0.25f, 0.25f},
                                           GoalCase{9, 0.25f, 0.25f}));

TEST_F(GatheringTest, ForcedReelLevelSurvivesALevelUpAndLevelsAreCapped) {
    HarvesterMachine& h = Spawn(false);
    // The forced level counts from 1, so 4 gives reel level 3. It outranks the reel level that
    // harvester level 2 would bring.
    h.SetOverrideReelLevel(4);
    h.UpdateReelLevel(true);
    EXPECT_EQ(h.Reel()->CurrentReelLevel(), 3);
    h.SetHarvesterLevel(2, false);
    EXPECT_EQ(h.HarvesterLevel(), 2);
    EXPECT_EQ(h.Reel()->CurrentReelLevel(), 3);
    h.SetHarvesterLevel(7, true);
    EXPECT_EQ(h.HarvesterLevel(), 4);
}

TEST_F(GatheringTest, ReelLayoutFollowsTheLevelAfterItsAnimation) {
    HarvesterMachine& h = Spawn(false);
    Engine::Transform& element = *h.Reel()->ReelElements()[0];
    EXPECT_EQ(element.LocalScale(), design.HarvesterReel.Levels[0].Scale);
    h.SetHarvesterLevel(3, false);
    Frames(40); // longer than the half second of the animation
    EXPECT_FALSE(h.Reel()->IsScaleAnimating());
    // Exact equality: the animation must end on the design's own values for level 3, index 2.
    EXPECT_EQ(element.LocalScale(), design.HarvesterReel.Levels[2].Scale);
    EXPECT_EQ(element.LocalPosition(), design.HarvesterReel.Levels[2].Position);
}

TEST_F(GatheringTest, SavedStartBiggerFlagStartsTheUserAtTheTopLevelOnce) {
    Engine::PreferencesStore prefs = Engine::PreferencesStore::InMemory();
    Progress::GameData::SetPreferences(&prefs);
    Progress::GameData::GetOrCreateInstance();
    // The flag must be set before the spawn, because the user's start consumes it and clears it.
    Progress::GameData::SetStartBigger(true);
    HarvesterMachine& user = Spawn(true);
    Frames(1);
    EXPECT_EQ(user.HarvesterLevel(), 4);
    EXPECT_TRUE(user.StartedBigger());
    EXPECT_FALSE(Progress::GameData::StartBigger());
    // A revive keeps the top level.
    user.KillByEnemy();
    user.Revive();
    EXPECT_EQ(user.HarvesterLevel(), 4);
    HarvesterMachine& rival = Spawn(false, {40, 0, 0});
    EXPECT_EQ(rival.HarvesterLevel(), 1);
    // The store is a local of this test, so the shared game data must let go of it before the body
    // ends.
    Progress::GameData::ResetForTests();
    Progress::GameData::SetPreferences(nullptr);
}

} // namespace
} // namespace HarvesterTests
