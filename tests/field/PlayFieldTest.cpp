/*
 * Generates tiny fields and checks the plants, requests, spawn points and signals that come out. A
 * test makes a layout, builds a PlayField from it and calls GenerateField with a level whose kinds
 * are spread over the layout's groups. Plant entities exist straight after that call, but their
 * values arrive when PlayBack runs the command buffer, so component values are checked after it.
 * Group picks come from the global random generator, so a test either seeds it or uses a layout
 * where the picks do not change the expected result.
 */
#include "field/PlayField.h"
#include "core/signals/Hub.h"
#include "engine/app/Random.h"
#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Scene.h"
#include "field/FieldContent.h"
#include "field/IPlantModelSource.h"
#include "field/components/HarvestableData.h"
#include "field/components/InclinationData.h"
#include "field/components/InsertToInstancedRenderer_Tag.h"
#include "field/components/InstancedMeshData.h"
#include "field/components/RadiusData.h"
#include "field/components/RebuildHarvestableRequest.h"
#include "field/components/Rendering_Tag.h"
#include "progress/ContentError.h"
#include "progress/LevelsSettings.h"
#include "progress/PlantData.h"
#include "world/ArchetypeLookup.h"
#include "world/BeginFrameEntityCommandBufferSystem.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/Position2D.h"
#include "world/hybrid_transformations/TRSData.h"

#include "FieldWorld.h"
#include "TestPlantModels.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Field::FieldContent;
using Field::FieldLayout;
using Field::PlantsTile;
using Field::PlayField;
using HybridTransformations::Position;
using HybridTransformations::Position2D;
using HybridTransformations::TRSData;

// Two tiny kinds, a two-plant tile each, and layouts built per test.
class PlayFieldTest : public FieldTests::FieldWorld {
protected:
    // Wheat can bend and keeps its default radius, while barley sets a radius and is left unable
    // to bend, so the two cover both sets of components. The resource ids are set by hand because
    // tests recognise the kind of a plant entity by this id.
    void SetUp() override {
        FieldTests::FieldWorld::SetUp();
        wheat._plantCost = 2;
        wheat._canBeInclined = true;
        wheat._plantTilePrefab = "tile_wheat";
        wheat._plantPrefabs = {{"w", 100}};
        wheat.SetResourceId(3);
        barley._plantCost = 5;
        barley._radius = 0.25f;
        barley._plantTilePrefab = "tile_barley";
        barley._plantPrefabs = {{"b", 100}};
        barley.SetResourceId(4);
        content.AddTile(Tile("tile_wheat", wheat, "w"));
        content.AddTile(Tile("tile_barley", barley, "b"));
    }

    // Fills the spawn data directly instead of calling GenerateTile, so positions do not depend on
    // random draws. The two plants sit on different axes, which makes a turn of the whole tile
    // visible, and just the first has a rotation of its own.
    PlantsTile Tile(const std::string& name, const Progress::PlantData& kind, const std::string& prefab) {
        PlantsTile tile;
        tile.Name = name;
        tile.PlantData = &kind;
        Field::PlantSpawnData a{prefab, nullptr, nullptr, {}};
        a.SpawnPoint.LocalPosition = {1, 0, 0};
        a.SpawnPoint.LocalRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
        Field::PlantSpawnData b{prefab, nullptr, nullptr, {}};
        b.SpawnPoint.LocalPosition = {0, 0, 1};
        models.TryGetPlantModel(prefab, a.Mesh, a.Material);
        models.TryGetPlantModel(prefab, b.Mesh, b.Material);
        tile._plantSpawnData = {a, b};
        tile._totalPlantCost = 2 * kind.PlantCost();
        return tile;
    }
    // Each inner list becomes one group and may be empty. The layout is registered in content,
    // where RegisterTemplates can reach it, and also returned for tests that build the field
    // directly.
    FieldLayout Layout(std::vector<std::vector<Field::PlantsSpawnDot>> groups) {
        FieldLayout layout;
        layout.Name = "tiny";
        for (auto& dots : groups)
            layout.groupsPlantsSpawnDots.push_back({"", std::move(dots)});
        layout.harvesterSpawnDots = {{{0, 0, -5}, 0.0f}, {{0, 0, 5}, 180.0f}};
        layout._boosterBounds = {Field::AABB2D{{0, 0}, {5, 5}}};
        layout.Colliders = {{"Top", {0, 1, 21}, {44, 2, 2}}};
        layout.Zones = {{"Fence", true, Field::ZoneLayout::Container, 0, -1, -1, -1}};
        content.AddLayout(layout);
        return layout;
    }
    // Each kind passed in gets a chance of 50, and the sum is built up beside the list because
    // nothing here recomputes it: two kinds give 100. The prefab name is the one Layout gives its
    // layout.
    Progress::LevelsSettings Levels(std::vector<const Progress::PlantData*> kinds, int bots = 2) {
        Progress::LevelsSettings levels;
        Progress::LevelData level;
        level._levelId = "tiny_level";
        level._levelWorldPrefab = "tiny";
        level._botsCount = bots;
        for (const Progress::PlantData* k : kinds) {
            level._levelPlants.push_back({k, 50});
            level._chancesSum += 50.0f;
        }
        levels._levels.push_back(level);
        return levels;
    }

    // Tiles in content point at these kinds and at meshes owned by models. Members are destroyed
    // in reverse order, so content goes first and its pointers do not dangle; keep it declared
    // last.
    Progress::PlantData wheat{"wheat"}, barley{"barley"};
    FieldTests::TestPlantModels models;
    FieldContent content;
};

TEST_F(PlayFieldTest, DotAngleTurnsTheTileLayoutButNotThePlantsAndValuesArriveAtPlayback) {
    const FieldLayout layout = Layout({{{{10, 0, 0}, 90.0f}}});
    Progress::LevelsSettings levels = Levels({&wheat});
    PlayField& field = MakeField(layout, content);
    field.GenerateField(levels, "tiny_level");

    const std::vector<ECS::Entity> plants =
        Entities({ECS::ComponentType::ReadOnly<Field::HarvestableData>()});
    ASSERT_EQ(plants.size(), 2u);
    // Created at once, filled in only when the begin-frame buffer plays.
    EXPECT_EQ(Em().GetComponentData<Field::HarvestableData>(plants[0]).PlantDataResourceId, 0);
    PlayBack();

    // A quarter turn about world up sends local +x to -z and local +z to +x.
    const glm::vec3 expected[] = {{10, 0, -1}, {11, 0, 0}};
    // Had the dot's angle been added to the plants, the first would stand at 120 degrees instead
    // of 30 and the second at 90 instead of 0.
    const glm::quat authored[] = {glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)),
                                  glm::quat(1, 0, 0, 0)};
    for (int i = 0; i < 2; ++i) {
        const ECS::Entity e = plants[static_cast<std::size_t>(i)];
        const glm::vec3 p = Em().GetComponentData<Position>(e).Value;
        EXPECT_NEAR(glm::length(p - expected[i]), 0.0f, 1e-5f) << i;
        EXPECT_EQ(Em().GetComponentData<Position2D>(e).Value, glm::vec2(p.x, p.z));
        EXPECT_EQ(Em().GetComponentData<Field::HarvestableData>(e).PlantDataResourceId, 3);
        EXPECT_FLOAT_EQ(Em().GetComponentData<Field::RadiusData>(e).Value, 0.3f);

        const Field::InclinationData inc = Em().GetComponentData<Field::InclinationData>(e);
        EXPECT_FLOAT_EQ(inc.MaxAngle, 25.0f);
        EXPECT_FLOAT_EQ(inc.Bias, 0.5f);
        EXPECT_GT(std::abs(glm::dot(inc.InitialRotation, authored[i])), 0.99999f) << i;
        // The rotation part of the first matrix is the initial rotation, unscaled.
        const glm::mat4 trs = Em().GetComponentData<TRSData>(e).Value;
        // Translation times rotation, so a scale mixed into the matrix would show in its first
        // three columns.
        const glm::mat4 want = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(inc.InitialRotation);
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(trs[c][r], want[c][r], 1e-5f) << i;

        const Field::InstancedMeshData mesh = Em().GetSharedComponent<Field::InstancedMeshData>(e);
        ASSERT_NE(mesh.Mesh, nullptr);
        EXPECT_EQ(mesh.Mesh->Name(), "w");
        EXPECT_TRUE(Em().HasComponent<Field::Rendering_Tag>(e));
        EXPECT_TRUE(Em().HasComponent<Field::InsertToInstancedRenderer_Tag>(e));
    }
    EXPECT_EQ(field.AICount(), 2);
    ASSERT_EQ(field.HarvesterSpawnDots().size(), 2u);
    EXPECT_EQ(field.HarvesterSpawnDots()[1]->Position(), glm::vec3(0, 0, 5));
}

TEST_F(PlayFieldTest, TheLevelWorldTemplateBuildsTheFieldWithItsSpawnPointsUnderTheRoot) {
    Layout({{{{0, 0, 0}, 0.0f}}});
    // The layout must be in content before the templates are registered from it, and they must be
    // registered before Instantiate asks for one by the layout's name.
    PlayField::RegisterTemplates(scene.Templates(), content);
    Engine::SceneObject& root = scene.CreateObject("PlayFieldRoot");
    root.GetTransform().SetPosition({100, 0, 0});
    // Parenting to the moved root is what shifts the spawn points: a dot at (0, 0, -5) ends up at
    // (100, 0, -5).
    Engine::SceneObject& level = scene.Instantiate("tiny", &root);
    PlayField* field = level.GetComponent<PlayField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(level.Parent(), &root);
    ASSERT_EQ(field->HarvesterSpawnDots().size(), 2u);
    EXPECT_EQ(field->HarvesterSpawnDots()[0]->Position(), glm::vec3(100, 0, -5));
    EXPECT_NEAR(field->HarvesterSpawnDots()[1]->Yaw(), 180.0f, 1e-3f);

    // Tiles follow the world object too.
    Progress::LevelsSettings levels = Levels({&wheat});
    field->GenerateField(levels, "tiny_level");
    PlayBack();
    // The tile's plants lie at x = 1 and x = 0, so under the root they land at 101 and 100.
    // Without the root's offset both would fail this bound.
    for (ECS::Entity e : Entities({ECS::ComponentType::ReadOnly<Position2D>()}))
        EXPECT_GT(Em().GetComponentData<Position2D>(e).Value.x, 98.0f);
}

TEST_F(PlayFieldTest, KindsThatCannotBendCarryNoBendingData) {
    const FieldLayout layout = Layout({{{{0, 0, 0}, 0.0f}}});
    Progress::LevelsSettings levels = Levels({&barley});
    MakeField(layout, content).GenerateField(levels, "tiny_level");
    PlayBack();
    const auto plants = Entities({ECS::ComponentType::ReadOnly<Field::HarvestableData>()});
    ASSERT_EQ(plants.size(), 2u);
    // A plant that cannot bend has neither the bending data nor the three-part Position, so a
    // query for Position will miss it.
    for (ECS::Entity e : plants) {
        EXPECT_FALSE(Em().HasComponent<Field::InclinationData>(e));
        EXPECT_FALSE(Em().HasComponent<Position>(e));
        EXPECT_FLOAT_EQ(Em().GetComponentData<Field::RadiusData>(e).Value, 0.25f);
    }
}

TEST_F(PlayFieldTest, AsManyKindsAsGroupsGivesEachAListedKindWithoutTheRandomKindDraw) {
    const FieldLayout layout = Layout({{{{0, 0, 0}, 0.0f}}, {{{20, 0, 0}, 0.0f}}});
    Progress::LevelsSettings levels = Levels({&wheat, &barley});
    PlayField& field = MakeField(layout, content);
    Engine::Random::InitState(99);
    field.GenerateField(levels, "tiny_level");

    // Exactly the two group picks were drawn: the random-kind query never ran.
    Engine::Random::InitState(99);
    // Picking a group for each kind draws from the two groups left, then from one. The upper bound
    // is exclusive, so the second draw can give just 0, but it is still made and has to be
    // repeated here for the states to match.
    Engine::Random::Range(0, 2);
    Engine::Random::Range(0, 1);
    const Engine::Random::State expected = Engine::Random::GetState();
    Engine::Random::InitState(99);
    field.GenerateField(levels, "tiny_level");
    EXPECT_EQ(Engine::Random::GetState(), expected);
    // The field has been generated twice by now, so this also shows that the list is not doubled
    // to four entries. The order is that of the level, whichever groups were picked.
    EXPECT_EQ(field.SpawnedPlants(), (std::vector<const Progress::PlantData*>{&wheat, &barley}));
}

TEST_F(PlayFieldTest, AGroupWithoutDotsPlacesNothingButCountsItsKindAndAsksForOneRebuild) {
    const FieldLayout layout = Layout({{}, {{{0, 0, 0}, 0.0f}}});
    Progress::LevelsSettings levels = Levels({&wheat});
    // The second group gets a random kind of the level: wheat again.
    PlayField& field = MakeField(layout, content);
    // The pick for wheat may fall on either group, yet the outcome is the same: with a single kind
    // in the level both groups hold wheat.
    field.GenerateField(levels, "tiny_level");
    PlayBack();
    EXPECT_EQ(field.SpawnedPlants(), (std::vector<const Progress::PlantData*>{&wheat}));
    EXPECT_EQ(Entities({ECS::ComponentType::ReadOnly<Field::RebuildHarvestableRequest>()}).size(), 2u);
    // One dot times the tile's two plants; the empty group adds none.
    EXPECT_EQ(Entities({ECS::ComponentType::ReadOnly<Field::HarvestableData>()}).size(), 2u);
}

TEST_F(PlayFieldTest, SignalsFollowInOrderWithThePlacedKindsTheLevelAndTheBoosterAreas) {
    const FieldLayout layout = Layout({{{{0, 0, 0}, 0.0f}}, {{{20, 0, 0}, 0.0f}}});
    Progress::LevelsSettings levels = Levels({&barley});
    // All three handlers write to one log, so comparing it checks their order as well as their
    // contents.
    std::vector<std::string> seen;
    auto a = Core::Hub::SpawnedPlants.Subscribe([&](const Core::HubPlantList* kinds) {
        seen.push_back("plants:" + std::to_string(kinds->size()) + ":" + kinds->front()->Id());
    });
    auto b = Core::Hub::LevelGenerated.Subscribe(
        [&](const Progress::LevelData* level) { seen.push_back("level:" + level->LevelId()); });
    auto c = Core::Hub::BoosterBoundsReady.Subscribe([&](const Core::HubBoxList* boxes) {
        seen.push_back("boosters:" + std::to_string(boxes->size()) + ":" +
                       std::to_string(static_cast<int>(boxes->front().Extents.x)));
    });
    MakeField(layout, content).GenerateField(levels, "tiny_level");
    EXPECT_EQ(seen, (std::vector<std::string>{"plants:1:barley", "level:tiny_level", "boosters:1:5"}));
    // Two tiles of two barley plants at 5 each.
    EXPECT_EQ(Core::ResourcesSystem::TotalPlantCost(), 20);
}

TEST_F(PlayFieldTest, BoosterAreasArePublishedWhereTheirMarkersStandUnderTheWorldObject) {
    FieldLayout layout = Layout({{{{0, 0, 0}, 0.0f}}});
    // Replaces the areas that Layout filled in. The field is built from this local object, so the
    // change has to come before MakeField.
    layout._boosterBounds = {Field::AABB2D{{3, -4}, {2, 6}}, Field::AABB2D{{-10, 10}, {1, 1}}};
    Progress::LevelsSettings levels = Levels({&wheat});
    PlayField& field = MakeField(layout, content);
    ASSERT_EQ(field.BoosterAreaMarkers().size(), 2u);
    // The world object placed elsewhere carries its areas along.
    field.Object().GetTransform().SetPosition({100, 0, 50});
    std::vector<Field::AABB2D> published;
    auto sub =
        Core::Hub::BoosterBoundsReady.Subscribe([&](const Core::HubBoxList* boxes) { published = *boxes; });
    field.GenerateField(levels, "tiny_level");
    // Centres move with the object, whose z is added to the second coordinate: (3, -4) + (100, 50)
    // = (103, 46) and (-10, 10) + (100, 50) = (90, 60). Extents stay as they were.
    EXPECT_EQ(published, (std::vector<Field::AABB2D>{Field::AABB2D{{103, 46}, {2, 6}},
                                                     Field::AABB2D{{90, 60}, {1, 1}}}));
}

TEST_F(PlayFieldTest, MoreKindsThanGroupsIsAContentErrorNamingTheLevel) {
    const FieldLayout layout = Layout({{{{0, 0, 0}, 0.0f}}});
    Progress::LevelsSettings levels = Levels({&wheat, &barley});
    PlayField& field = MakeField(layout, content);
    try {
        field.GenerateField(levels, "tiny_level");
        FAIL() << "accepted";
    } catch (const Progress::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "level tiny_level lists 2 plant kinds but the field has only 1 groups"),
                  std::string::npos)
            << e.what();
    }
    // Plant entities would appear without waiting for PlayBack, so an empty result here means the
    // error came before a plant was created.
    EXPECT_TRUE(Entities({ECS::ComponentType::ReadOnly<Field::HarvestableData>()}).empty());
}

} // namespace
