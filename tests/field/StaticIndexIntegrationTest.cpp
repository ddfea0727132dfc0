// Every default level's field, generated on the game's world, is in the plant index one frame
// later: exactly its plants, each once, and the rebuild requests are gone.
#include "HarvestablesWorld.h"
#include "TestPlantModels.h"

#include "core/ResourcesSystem.h"
#include "engine/app/Random.h"
#include "field/FieldContent.h"
#include "field/PlayField.h"
#include "field/StaticHarvestableLookupSystem.h"
#include "progress/GameContent.h"
#include "world/ArchetypeLookup.h"

#include "support/AssetsDir.h"
#include "support/StrictLog.h"

#include <gtest/gtest.h>

namespace {

using FieldTests::Sorted;

class StaticIndexIntegrationTest : public FieldTests::HarvestablesWorld {
protected:
    // Plant archetypes are cached per layout; the cache must not outlive this world.
    void SetUp() override {
        EntitiesExt::ArchetypeLookup::Reset();
        HarvestablesWorld::SetUp();
    }
    void TearDown() override {
        HarvestablesWorld::TearDown();
        EntitiesExt::ArchetypeLookup::Reset();
        Core::ResourcesSystem::ResetToInitialState();
    }

    // An error logged or a per-frame exception caught fails the test, as --strict would.
    TestSupport::StrictLog strict;
};

TEST_F(StaticIndexIntegrationTest, EachDefaultLevelIsIndexedWholeOneFrameAfterGeneration) {
    const auto content = Progress::GameContent::Load(TestSupport::AssetsDir());
    FieldTests::TestPlantModels models;
    const auto fields = Field::FieldContent::Load(TestSupport::AssetsDir(), *content, &models);
    const auto* lookup = world->GetExistingSystem<Field::Systems::StaticHarvestableLookupSystem>();
    const auto plantQuery = em().CreateEntityQuery({ECS::ComponentType::ReadOnly<Field::HarvestableData>()});
    const auto requestQuery =
        em().CreateEntityQuery({ECS::ComponentType::ReadOnly<Field::RebuildHarvestableRequest>()});

    for (const Progress::LevelData& level : content->Levels.Levels()) {
        SCOPED_TRACE(level.LevelId());
        em().DestroyEntity(em().UniversalQuery());
        Core::ResourcesSystem::ResetToInitialState();
        Engine::SceneObject& root = scene->CreateObject(level.LevelWorldPrefab());
        Field::PlayField& field =
            root.AddComponent<Field::PlayField>(*fields->FindLayout(level.LevelWorldPrefab()), *fields);
        Engine::Random::InitState(7);
        field.GenerateField(content->Levels, level.LevelId());
        Frames(1);

        std::vector<ECS::Entity> plants;
        plantQuery.ToEntityArray(plants);
        std::vector<Field::StaticHarvestableTree::Element> indexed;
        lookup->Lookup().RangeQuery(lookup->Lookup().Bounds(), indexed);
        std::vector<ECS::Entity> indexedEntities;
        for (const auto& e : indexed)
            indexedEntities.push_back(e.Value.Entity);
        EXPECT_EQ(lookup->Lookup().Count(), static_cast<std::int32_t>(plants.size()));
        EXPECT_TRUE(Sorted(indexedEntities) == Sorted(plants))
            << "the index does not hold exactly the field's plants";
        EXPECT_TRUE(requestQuery.IsEmpty());
        EXPECT_GE(plants.size(), 20000u);
        scene->DestroyImmediate(root);
    }
}

} // namespace
