// The kinds that reach out from their harvester: the reaper's one-shot circle
// (with its advert-bonus reach), and the saw that kills the first harvester it
// touches that is not invulnerable.
#include "BoosterFixture.h"

#include "boosters/kinds/ReaperBooster.h"
#include "field/components/HarvestableData.h"
#include "field/components/RadiusData.h"
#include "field/components/RebuildHarvestableRequest.h"
#include "harvesters/components/Invulnerable_Tag.h"
#include "progress/AllAssetsRegistry.h"
#include "progress/AssetLookup.h"
#include "support/StrictLog.h"
#include "world/hybrid_transformations/Position2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace BoosterTests {
namespace {

using Harvesters::HarvesterMachine;

class BoosterCollectorsTest : public BoosterFixture {
protected:
    void SetUp() override {
        BoosterFixture::SetUp();
        registry.Items = {&plants[0]};
        lookup = std::make_unique<Progress::AssetLookup>(registry);
    }
    void TearDown() override {
        BoosterFixture::TearDown();
        lookup.reset();
    }
    // One wheat plant (cost 1) at the ground point (x, z).
    ECS::Entity Plant(float x, float z) {
        const ECS::Entity e = em().CreateEntity();
        em().AddComponentData(e, Field::HarvestableData{0});
        em().AddComponentData(e, HybridTransformations::Position2D{{x, z}});
        em().AddComponentData(e, Field::RadiusData{0.3f});
        return e;
    }
    void IndexPlants(int count) {
        em().AddComponent<Field::RebuildHarvestableRequest>(em().CreateEntity());
        Core::ResourcesSystem::TrackCost(count);
    }

    Progress::AllAssetsRegistry registry;
    std::unique_ptr<Progress::AssetLookup> lookup;
    TestSupport::StrictLog strict;
};

TEST_F(BoosterCollectorsTest, TheReaperHarvestsEveryPlantWithinItsReachOnce) {
    // Reach 25, or 27.5 with the advert bonus.
    struct Case {
        bool Bonus;
        std::vector<bool> TakenAt; // plants at 10, 24.5, 27, 30 units
    };
    const Case cases[] = {{false, {true, true, false, false}}, {true, {true, true, true, false}}};
    const float distances[] = {10.0f, 24.5f, 27.0f, 30.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bonus ? "with the bonus" : "without");
        HarvesterMachine& user = Equipped(true, {200.0f * c.Bonus, 0.0f, 0.0f});
        // Stopped, so only the reaper collects.
        user.Stop();
        std::vector<ECS::Entity> plantsAt;
        for (float d : distances)
            plantsAt.push_back(Plant(200.0f * c.Bonus - d, 0.0f));
        IndexPlants(4);
        Frames(2);
        ASSERT_TRUE(Activate(user, "reaper", c.Bonus));
        auto* reaper =
            dynamic_cast<Boosters::ReaperBooster*>(Reactions(user).AttachedBooster(Kind("reaper")));
        ASSERT_NE(reaper, nullptr);
        EXPECT_TRUE(reaper->IsSweeping());
        Frames(4);
        EXPECT_FALSE(reaper->IsSweeping()) << "live for two frames only";
        for (std::size_t i = 0; i < plantsAt.size(); ++i)
            EXPECT_EQ(!em().Exists(plantsAt[i]), c.TakenAt[i]) << "plant at " << distances[i];
        std::int64_t taken = 0;
        for (bool t : c.TakenAt)
            taken += t ? 1 : 0;
        EXPECT_EQ(user.TotalHarvested(), taken);
        Reactions(user).RemoveAllBoosters();
        user.CheatDeath();
    }
}

TEST_F(BoosterCollectorsTest, TheSawKillsTheFirstHarvesterInReachThatIsNotInvulnerable) {
    HarvesterMachine& user = Equipped(true);
    // Both reach into the blade's circle ahead of the user, clear of each other and of the user;
    // the one registered first is invulnerable.
    HarvesterMachine& shielded = Equipped(false, {-3.5f, 0.0f, 5.5f});
    HarvesterMachine& victim = Equipped(false, {3.5f, 0.0f, 5.5f});
    user.Stop();
    shielded.Stop();
    victim.Stop();
    Frames(1);
    em().AddComponent<Harvesters::Invulnerable_Tag>(shielded.Entity());
    ASSERT_TRUE(Activate(user, "saw"));
    Frames(2);
    EXPECT_FALSE(shielded.IsDead());
    EXPECT_TRUE(victim.IsDead());
    EXPECT_EQ(victim.DeathReason(), Harvesters::HarvesterMachine::DeathReason_Enemy);
    EXPECT_EQ(user.TotalKills(), 1);
    Frames(5);
    EXPECT_EQ(user.TotalKills(), 1) << "the dead are not killed again";
}

} // namespace
} // namespace BoosterTests
