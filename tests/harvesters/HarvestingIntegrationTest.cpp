// Harvesters in the whole frame: the reel's collector mows plant entities
// through detection and the collected-plants step, loads turn into trucks,
// and a dead rival's spill is picked up by another harvester.
#include "HarvesterFixture.h"

#include "detection/Sheaf.h"
#include "detection/SheafManager.h"
#include "field/components/HarvestableData.h"
#include "field/components/RadiusData.h"
#include "field/components/RebuildHarvestableRequest.h"
#include "progress/AllAssetsRegistry.h"
#include "progress/AssetLookup.h"
#include "support/StrictLog.h"
#include "world/hybrid_transformations/Position2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace HarvesterTests {
namespace {

using Harvesters::HarvesterMachine;

class HarvestingIntegrationTest : public HarvesterFixture {
protected:
    void SetUp() override {
        HarvesterFixture::SetUp();
        plants[0]._sheafPrefab = "sheaf_wheat";
        registry.Items = {&plants[0], &plants[1]};
        lookup = std::make_unique<Progress::AssetLookup>(registry);
        HarvestResources::Sheaf::RegisterTemplateKind(scene->Templates(), nullptr);
        scene->Templates().DefineTemplate("sheaf_wheat", HarvestResources::Sheaf::TemplateKind,
                                          {{"halfExtents", {1.0, 1.0}}});
        manager = &scene->CreateObject("Sheaves").AddComponent<HarvestResources::SheafManager>();
        // Spills go to the real sheaf manager here.
        Harvesters::SheafDrop::SetSpawner(nullptr);
        config->Harvest.AmountPerTruck = 40;
    }
    void TearDown() override {
        manager = nullptr;
        HarvesterFixture::TearDown();
        lookup.reset();
        HarvestResources::SheafManager::ResetForTests();
    }
    // A strip of wheat (cost 1 each) along +z at x from -1 to 1, one plant per half unit.
    int PlantStrip(float fromZ, float toZ) {
        int count = 0;
        for (float z = fromZ; z <= toZ; z += 0.5f)
            for (float x = -1.0f; x <= 1.0f; x += 0.5f) {
                const ECS::Entity e = em().CreateEntity();
                em().AddComponentData(e, Field::HarvestableData{0});
                em().AddComponentData(e, HybridTransformations::Position2D{{x, z}});
                em().AddComponentData(e, Field::RadiusData{0.3f});
                ++count;
            }
        em().AddComponent<Field::RebuildHarvestableRequest>(em().CreateEntity());
        Core::ResourcesSystem::TrackCost(count);
        return count;
    }
    int PlantsLeft() {
        return em()
            .CreateEntityQuery({ECS::ComponentType::ReadOnly<Field::HarvestableData>()})
            .CalculateEntityCount();
    }

    Progress::AllAssetsRegistry registry;
    std::unique_ptr<Progress::AssetLookup> lookup;
    HarvestResources::SheafManager* manager = nullptr;
    // An error logged or a per-frame exception caught fails the test, as --strict would.
    TestSupport::StrictLog strict;
};

TEST_F(HarvestingIntegrationTest, DrivingThroughCropMowsItAndFillsTrucks) {
    const int planted = PlantStrip(8.0f, 40.0f);
    HarvesterMachine& h = Spawn(false, {0, 0, 0}, 0.0f);
    std::int64_t gatheredCost = 0;
    Rx::CompositeDisposable subs;
    Core::Hub::TrackTotalPlantsGatheredCost.Subscribe([&](std::int64_t c) { gatheredCost += c; }).AddTo(subs);
    Frames(150); // 47 units ahead: through the whole strip
    EXPECT_EQ(PlantsLeft(), 0);
    EXPECT_EQ(h.TotalHarvested(), planted);
    EXPECT_EQ(gatheredCost, planted);
    EXPECT_EQ(h.TrailCount(), planted / 40);
    EXPECT_EQ(h.HarvesterLevel(), 3); // the whole field: every threshold reached
    for (const Harvesters::TruckTrail* t : h.Trails())
        EXPECT_LT(t->Position().z, h.Position().z);
}

TEST_F(HarvestingIntegrationTest, ADeadRivalsSpillIsPickedUpByAnother) {
    HarvesterMachine& rival = Spawn(false, {40, 0, 20}, 0.0f);
    rival.GatherHarvestable(&plants[0], 90); // two trucks of 40 and 10 not yet loaded
    Frames(1);
    rival.KillByEnemy();
    ASSERT_EQ(manager->SpawnedSheaves().size(), 3u);
    int collected = 0;
    Rx::CompositeDisposable subs;
    Core::Hub::SheafCollected.Subscribe([&](const Core::SheafCollectedData&) { ++collected; }).AddTo(subs);
    // The collector drives through each sheaf in turn.
    HarvesterMachine& picker = Spawn(false, {0, 0, -200}, 0.0f);
    for (const auto& ref : manager->SpawnedSheaves()) {
        HarvestResources::Sheaf* sheaf = ref.Get();
        ASSERT_NE(sheaf, nullptr);
        const glm::vec3 at = sheaf->Position();
        picker.MachineTransform().SetPosition({at.x, 0.0f, at.z - 6.0f});
        picker.GetSteerer().SetCourse(0.0f, true);
        Frames(30);
    }
    EXPECT_EQ(collected, 3);
    EXPECT_EQ(picker.TotalHarvested(), 90);
    EXPECT_EQ(picker.TrailCount(), 2);
}

} // namespace
} // namespace HarvesterTests
