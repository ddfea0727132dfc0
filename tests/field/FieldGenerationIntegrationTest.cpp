// Generates every default level's field on a fresh world and checks that it
// holds exactly the plants and the value its tiles promise, tile by tile.
#include "FieldWorld.h"
#include "TestPlantModels.h"

#include "engine/app/Random.h"
#include "field/components/HarvestableData.h"
#include "field/components/RebuildHarvestableRequest.h"
#include "progress/GameContent.h"
#include "world/hybrid_transformations/Position2D.h"

#include "support/AssetsDir.h"
#include "support/StrictLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <map>

namespace {

using HybridTransformations::Position2D;

class DefaultLevelsGeneration : public FieldTests::FieldWorld {
protected:
    // An error logged or a per-frame exception caught fails the test, as --strict would.
    TestSupport::StrictLog strict;
};

TEST_F(DefaultLevelsGeneration, EachLevelGrowsTheCountAndCostItsTilesPromise) {
    const auto content = Progress::GameContent::Load(TestSupport::AssetsDir());
    FieldTests::TestPlantModels models;
    const auto fields = Field::FieldContent::Load(TestSupport::AssetsDir(), *content, &models);

    for (const Progress::LevelData& level : content->Levels.Levels()) {
        SCOPED_TRACE(level.LevelId());
        // The levels share one world and one set of static totals. Without clearing both, plants
        // and cost of the previous level would be counted again in this one.
        Em().DestroyEntity(Em().UniversalQuery());
        Core::ResourcesSystem::ResetToInitialState();
        const Field::FieldLayout& layout = *fields->FindLayout(level.LevelWorldPrefab());
        Field::PlayField& field = MakeField(layout, *fields);
        // Seeding right before generation gives each level the same random sequence on every run,
        // whatever the levels before it consumed, so a failure can be repeated.
        Engine::Random::InitState(2024);
        field.GenerateField(content->Levels, level.LevelId());
        PlayBack();

        // Every tile stays inside the square around its dot, so a plant belongs to
        // the dot whose square holds it.
        struct Tally {
            long long Plants = 0, Cost = 0;
            std::map<int, int> Kinds;
        };
        // Keyed by the grid square of a plant's shifted position; the dots are looked up later
        // with the same key and shift.
        std::map<std::pair<long, long>, Tally> byDot;
        // Gives the index of the 4 by 4 square holding p. Floor is needed because truncation would
        // merge the squares on both sides of zero: x = -0.5 gives -1 and x = 0.5 gives 0.
        const auto key = [](glm::vec2 p) {
            return std::make_pair(std::lround(std::floor(p.x * 0.25f)), std::lround(std::floor(p.y * 0.25f)));
        };
        // The first dot of the first group anchors the grid, so that group must not be empty.
        const float dotX = layout.groupsPlantsSpawnDots[0].spawnDots[0].spawnDot.x;
        const float dotZ = layout.groupsPlantsSpawnDots[0].spawnDots[0].spawnDot.z;
        // Moves the first dot to the middle of a square. For dotX = 7 the shift is 2 - 7 + 4 = -1,
        // which puts the dot at 6, the centre of 4..8. Other dots land on centres too if they lie
        // whole multiples of 4 away from it on both axes.
        const glm::vec2 shift(2.0f - dotX + 4.0f * std::floor(dotX * 0.25f),
                              2.0f - dotZ + 4.0f * std::floor(dotZ * 0.25f));
        std::vector<ECS::Entity> plants = Entities({ECS::ComponentType::ReadOnly<Field::HarvestableData>()});
        long long totalCost = 0;
        for (ECS::Entity e : plants) {
            const int id = Em().GetComponentData<Field::HarvestableData>(e).PlantDataResourceId;
            Progress::IdentifiedAsset* asset = nullptr;
            ASSERT_TRUE(content->Assets.TryGetItem(id, asset));
            const auto* kind = dynamic_cast<Progress::PlantData*>(asset);
            ASSERT_NE(kind, nullptr);
            // Indexing creates an empty tally for the first plant found in a square.
            Tally& t = byDot[key(Em().GetComponentData<Position2D>(e).Value + shift)];
            ++t.Plants;
            t.Cost += kind->PlantCost();
            ++t.Kinds[id];
            totalCost += kind->PlantCost();
        }

        long long promisedPlants = 0, promisedCost = 0;
        std::vector<int> groupKind;
        for (const Field::GroupPlantsSpawnDots& g : layout.groupsPlantsSpawnDots) {
            // -1 means no kind seen yet; the first dot sets it and the others in the group must
            // match. A group without dots keeps -1.
            int kindOfGroup = -1;
            for (const Field::PlantsSpawnDot& d : g.spawnDots) {
                // Uses find, since indexing would insert an empty tally and hide a dot where
                // nothing grew.
                auto it = byDot.find(key(glm::vec2(d.spawnDot.x, d.spawnDot.z) + shift));
                ASSERT_NE(it, byDot.end()) << "no plants at dot " << d.spawnDot.x << ", " << d.spawnDot.z;
                const Tally& t = it->second;
                // This must stop the test on failure, because the next line takes the first entry
                // as the tile's only kind.
                ASSERT_EQ(t.Kinds.size(), 1u) << "a tile mixes kinds";
                const int id = t.Kinds.begin()->first;
                if (kindOfGroup < 0) kindOfGroup = id;
                EXPECT_EQ(id, kindOfGroup) << "a group mixes kinds";
                const auto* kind =
                    dynamic_cast<Progress::PlantData*>(content->Assets.ResourceIdLookup.at(id));
                const Field::PlantsTile* tile = fields->TileOf(*kind);
                EXPECT_EQ(t.Plants, static_cast<long long>(tile->PlantSpawnData().size()));
                EXPECT_EQ(t.Cost, tile->TotalPlantCost());
                promisedPlants += static_cast<long long>(tile->PlantSpawnData().size());
                promisedCost += tile->TotalPlantCost();
            }
            groupKind.push_back(kindOfGroup);
        }
        // The checks per dot look only into squares that hold a dot. Comparing totals also catches
        // plants that landed elsewhere, and two dots sharing a square, whose plants would be
        // promised twice.
        EXPECT_EQ(static_cast<long long>(plants.size()), promisedPlants);
        EXPECT_EQ(totalCost, promisedCost);
        EXPECT_EQ(Core::ResourcesSystem::TotalPlantCost(), promisedCost);
        EXPECT_GE(promisedPlants, 20000);
        EXPECT_LE(promisedPlants, 120000);
        // Every listed kind got at least one group.
        for (const Progress::LevelPlantInfo& p : level.LevelPlants())
            EXPECT_NE(std::find(groupKind.begin(), groupKind.end(), p.PlantData->ResourceId()),
                      groupKind.end())
                << p.PlantData->Id();
        // Generation leaves one rebuild request for each group, not for each tile.
        EXPECT_EQ(Entities({ECS::ComponentType::ReadOnly<Field::RebuildHarvestableRequest>()}).size(),
                  layout.groupsPlantsSpawnDots.size());
        std::cout << "[ level    ] " << level.LevelId() << ": " << plants.size() << " plants, cost "
                  << totalCost << "\n";
        // Removes this level's field object before the next pass makes its own; the field
        // reference must not be used after this.
        scene.DestroyImmediate(field.Object());
    }
}

} // namespace
