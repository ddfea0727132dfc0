// The plant index is rebuilt only on request (once however many requests a frame holds) and keeps
// harvested plants until the next rebuild or until they are a quarter of it; the sheaf index follows the
// sheaves every frame and keeps its last entries when they are all gone.
#include "HarvestablesWorld.h"

#include "field/DynamicBoxHarvestableLookupSystem.h"
#include "field/StaticHarvestableLookupSystem.h"

#include <gtest/gtest.h>

namespace {

using FieldTests::Sorted;
using HybridTransformations::Position2D;

class HarvestableLookupSystemTest : public FieldTests::HarvestablesWorld {
protected:
    template <class Tree> static std::vector<ECS::Entity> Indexed(const Tree& tree) {
        std::vector<typename Tree::Element> found;
        tree.RangeQuery(Field::AABB2D{{0.0f, 0.0f}, {1.0e6f, 1.0e6f}}, found);
        std::vector<ECS::Entity> out;
        for (const auto& e : found)
            out.push_back(e.Value.Entity);
        return Sorted(out);
    }
    std::vector<ECS::Entity> PlantIndex() {
        return Indexed(world->GetExistingSystem<Field::Systems::StaticHarvestableLookupSystem>()->Lookup());
    }
    const Field::DynamicHarvestableTree& SheafIndex() {
        return world->GetExistingSystem<Field::Systems::DynamicBoxHarvestableLookupSystem>()->Lookup();
    }
};

TEST_F(HarvestableLookupSystemTest, APlantRebuildIndexesEveryStillPlantOnceAndAnswersEveryRequest) {
    std::vector<ECS::Entity> plants;
    for (int i = 0; i < 300; ++i)
        plants.push_back(Plant({float(i % 20), float(i / 20)}));
    Sheaf({3.0f, 3.0f}, {1.0f, 1.0f}); // moves: never in the plant index
    const ECS::Entity first = RequestRebuild(), second = RequestRebuild();
    Frames(1);
    EXPECT_EQ(PlantIndex(), Sorted(plants));
    EXPECT_FALSE(em().Exists(first));
    EXPECT_FALSE(em().Exists(second));

    // Without a request nothing changes: a harvested plant stays, a new one waits.
    const ECS::Entity harvested = plants.front();
    em().DestroyEntity(harvested);
    const ECS::Entity late = Plant({50.0f, 50.0f});
    Frames(2);
    EXPECT_EQ(PlantIndex(), Sorted(plants));

    RequestRebuild();
    Frames(1);
    plants.front() = late;
    EXPECT_EQ(PlantIndex(), Sorted(plants));

    // Harvested plants are dropped, without a request, once they are a quarter of the index.
    const float margin =
        world->GetExistingSystem<Field::Systems::StaticHarvestableLookupSystem>()->Lookup().MaxRadius();
    std::vector<ECS::Entity> standing(plants.begin() + 74, plants.end());
    for (int i = 0; i < 74; ++i)
        em().DestroyEntity(plants[static_cast<std::size_t>(i)]);
    Frames(1);
    EXPECT_EQ(PlantIndex(), Sorted(plants)) << "74 of 300 are fewer than a quarter";
    em().DestroyEntity(plants[74]);
    standing.erase(standing.begin());
    Frames(1);
    EXPECT_EQ(PlantIndex(), Sorted(standing));
    EXPECT_EQ(world->GetExistingSystem<Field::Systems::StaticHarvestableLookupSystem>()->Lookup().Count(),
              225);
    EXPECT_EQ(world->GetExistingSystem<Field::Systems::StaticHarvestableLookupSystem>()->Lookup().MaxRadius(),
              margin);
}

TEST_F(HarvestableLookupSystemTest, TheSheafIndexFollowsEveryFrameAndKeepsItsLastEntriesWhenAllAreGone) {
    const ECS::Entity sheaf = Sheaf({5.0f, 5.0f}, {1.0f, 0.5f}, 30.0f);
    Frames(1);
    ASSERT_EQ(SheafIndex().Count(), 1);
    em().SetComponentData(sheaf, Position2D{{8.0f, 5.0f}});
    Frames(1);
    std::vector<Field::DynamicHarvestableTree::Element> found;
    SheafIndex().RangeQuery(Field::AABB2D{{8.0f, 5.0f}, {0.1f, 0.1f}}, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Value.Entity, sheaf);
    EXPECT_FLOAT_EQ(found[0].Value.OBB.HalfExtents.x, 1.0f);

    em().DestroyEntity(sheaf);
    Frames(2);
    EXPECT_EQ(Indexed(SheafIndex()), std::vector<ECS::Entity>{sheaf});
}

} // namespace
