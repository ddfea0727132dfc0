/*
 * Checks how a plant tile is filled on its grid and how it survives being written to JSON and read
 * back. The generation tests build a tile from a small plant kind, seed the global random
 * generator where the draws matter, call GenerateTile and read the spawn data and summed cost. The
 * content tests generate a tile, turn it into JSON and load that through a lookup for kinds and,
 * where models matter, a model source. A tile holds a bare pointer to its kind, so the kind is
 * declared first and outlives it.
 */
#include "field/PlantsTile.h"
#include "engine/app/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "field/IPlantModelSource.h"
#include "progress/ContentError.h"
#include "progress/PlantData.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>

using Field::PlantsTile;
using nlohmann::json;

namespace {

Progress::PlantData MakeKind() {
    Progress::PlantData kind("wheat");
    kind._plantCost = 3;
    kind._plantPrefabs = {{"wheat_a", 50}, {"wheat_b", 50}};
    return kind;
}

// Only the address of the kind is stored, so a temporary must not be passed here. The tile's size
// keeps its default, which the expected positions below take to be 4 by 4 units.
PlantsTile MakeTile(const Progress::PlantData& kind, int countX, int countZ, float delta) {
    PlantsTile tile;
    tile.Name = "wheat_tile";
    tile.PlantData = &kind;
    tile.plantsCountX = countX;
    tile.plantsCountZ = countZ;
    tile.delta = delta;
    return tile;
}

TEST(PlantsTileGenerate, WithoutJitterPlantsSitOnCellCentresRowsOuterAndCostSumsUp) {
    const Progress::PlantData kind = MakeKind();
    PlantsTile tile = MakeTile(kind, 2, 2, 0.0f);
    Engine::Random::InitState(1);
    tile.GenerateTile();

    ASSERT_EQ(tile.PlantSpawnData().size(), 4u);
    // Two cells across 4 units are 2 wide, so the centres lie at -1 and 1. X belongs to the outer
    // loop: index 1 is still in the first column, at (-1, 1).
    const glm::vec3 expected[] = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {1, 0, 1}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = tile.PlantSpawnData()[i].SpawnPoint.LocalPosition;
        EXPECT_FLOAT_EQ(p.x, expected[i].x) << i;
        EXPECT_FLOAT_EQ(p.y, 0.0f) << i;
        EXPECT_FLOAT_EQ(p.z, expected[i].z) << i;
    }
    EXPECT_EQ(tile.TotalPlantCost(), 12);
}

TEST(PlantsTileGenerate, JitterStaysWithinHalfDeltaAndRepeatsForTheSameSeed) {
    const Progress::PlantData kind = MakeKind();
    PlantsTile a = MakeTile(kind, 10, 10, 0.5f);
    // The generator is shared by the whole program, so it is seeded again right before each tile;
    // otherwise b would go on from where a stopped.
    Engine::Random::InitState(42);
    a.GenerateTile();
    PlantsTile b = MakeTile(kind, 10, 10, 0.5f);
    Engine::Random::InitState(42);
    b.GenerateTile();
    PlantsTile c = MakeTile(kind, 10, 10, 0.5f);
    Engine::Random::InitState(43);
    c.GenerateTile();

    ASSERT_EQ(a.PlantSpawnData().size(), 100u);
    bool anyJitter = false, anyDifferentSeed = false;
    for (int k = 0; k < 100; ++k) {
        const glm::vec3 p = a.PlantSpawnData()[k].SpawnPoint.LocalPosition;
        // Index 37 is column 3, row 7: x = 0.2 + 1.2 - 2 = -0.6 and z = 0.2 + 2.8 - 2 = 1.0. The
        // vector's y holds the z coordinate, which is why p.z is compared with cell.y.
        const glm::vec2 cell(0.2f + 0.4f * static_cast<float>(k / 10) - 2.0f,
                             0.2f + 0.4f * static_cast<float>(k % 10) - 2.0f);
        // A delta of 0.5 allows 0.25 to either side; the small extra term absorbs float rounding.
        EXPECT_LE(std::abs(p.x - cell.x), 0.25f + 1e-5f) << k;
        EXPECT_LE(std::abs(p.z - cell.y), 0.25f + 1e-5f) << k;
        anyJitter = anyJitter || std::abs(p.x - cell.x) > 1e-3f;
        EXPECT_EQ(p, b.PlantSpawnData()[k].SpawnPoint.LocalPosition) << k;
        EXPECT_EQ(a.PlantSpawnData()[k].Prefab, b.PlantSpawnData()[k].Prefab) << k;
        anyDifferentSeed = anyDifferentSeed || p != c.PlantSpawnData()[k].SpawnPoint.LocalPosition;
        const std::string& prefab = a.PlantSpawnData()[k].Prefab;
        EXPECT_TRUE(prefab == "wheat_a" || prefab == "wheat_b") << prefab;
    }
    EXPECT_TRUE(anyJitter);
    EXPECT_TRUE(anyDifferentSeed);
}

TEST(PlantsTileGenerate, ModifiersAddToYawAndToEveryScaleComponentInListOrder) {
    Progress::PlantData kind = MakeKind();
    // Equal lower and upper bounds pin each random draw, so the sums are known: 60 + 30 = 90
    // degrees of yaw and a scale of 1 + 0.5 = 1.5.
    kind._plantModifiers = {{Progress::EPlantModifier::Rotate, 60.0f, 60.0f},
                            {Progress::EPlantModifier::Scale, 0.5f, 0.5f},
                            {Progress::EPlantModifier::Rotate, 30.0f, 30.0f}};
    PlantsTile tile = MakeTile(kind, 1, 1, 0.0f);
    Engine::Random::InitState(5);
    tile.GenerateTile();

    ASSERT_EQ(tile.PlantSpawnData().size(), 1u);
    const Field::TileSpawnPoint& sp = tile.PlantSpawnData()[0].SpawnPoint;
    // 90 degrees of yaw turns the plant's forward (+z) onto +x and keeps it upright.
    const glm::vec3 forward = sp.LocalRotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = sp.LocalRotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    EXPECT_EQ(sp.LocalScale, glm::vec3(1.5f));
}

TEST(PlantsTileGenerate, NoColumnsClearsEarlierPlantsAndPlacesNone) {
    const Progress::PlantData kind = MakeKind();
    PlantsTile tile = MakeTile(kind, 3, 3, 0.0f);
    tile.GenerateTile();
    ASSERT_EQ(tile.PlantSpawnData().size(), 9u);
    // The tile already holds nine plants here, so leaving early on a zero count without emptying
    // the list and the cost would be caught.
    tile.plantsCountX = 0;
    tile.GenerateTile();
    EXPECT_TRUE(tile.PlantSpawnData().empty());
    EXPECT_EQ(tile.TotalPlantCost(), 0);
}

class FakeModels : public Field::IPlantModelSource {
public:
    // Names other than wheat_a are refused and both output pointers are left as they were, which
    // lets a test act out a missing model.
    bool TryGetPlantModel(const std::string& prefab, const Engine::Mesh*& mesh,
                          const Engine::Material*& material) override {
        if (prefab != "wheat_a") return false;
        mesh = &_mesh;
        material = &_material;
        return true;
    }
    const Engine::Mesh* WheatMesh() const { return &_mesh; }

private:
    // Callers receive the addresses of these members, so the object has to outlive the tiles that
    // were loaded through it.
    Engine::Mesh _mesh{"wheat_a"};
    Engine::Material _material{"wheat_a"};
};

TEST(PlantsTileContent, RoundTripKeepsEveryPlantAndResolvesItsModel) {
    Progress::PlantData kind = MakeKind();
    kind._plantPrefabs = {{"wheat_a", 100}};
    kind._plantModifiers = {{Progress::EPlantModifier::Rotate, 0.0f, 360.0f}};
    PlantsTile tile = MakeTile(kind, 4, 3, 0.5f);
    tile._seed = 77;
    Engine::Random::InitState(tile._seed);
    tile.GenerateTile();

    FakeModels models;
    const auto lookup = [&](const std::string& id) { return id == "wheat" ? &kind : nullptr; };
    const PlantsTile loaded = PlantsTile::FromJson(tile.ToJson(), "wheat_tile.json", lookup, &models);
    EXPECT_EQ(loaded.Name, "wheat_tile");
    EXPECT_EQ(loaded._seed, 77u);
    EXPECT_EQ(loaded.plantsCountX, 4);
    EXPECT_EQ(loaded.PlantData, &kind);
    EXPECT_EQ(loaded.TotalPlantCost(), 36);
    ASSERT_EQ(loaded.PlantSpawnData().size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        const Field::PlantSpawnData& a = tile.PlantSpawnData()[i];
        const Field::PlantSpawnData& b = loaded.PlantSpawnData()[i];
        EXPECT_LT(glm::length(a.SpawnPoint.LocalPosition - b.SpawnPoint.LocalPosition), 1e-3f) << i;
        // A quaternion and its negative describe the same rotation, so the sign of the dot product
        // is dropped before it is compared with 1.
        EXPECT_GT(std::abs(glm::dot(a.SpawnPoint.LocalRotation, b.SpawnPoint.LocalRotation)), 0.9999f) << i;
        EXPECT_EQ(b.Mesh, models.WheatMesh()) << i;
    }
}

struct BadTileCase {
    const char* name;
    std::function<void(json&)> edit;
    const char* expectedInMessage;
};

TEST(PlantsTileContent, BadTemplatesAreRejectedNamingTheKey) {
    Progress::PlantData kind = MakeKind();
    kind._plantPrefabs = {{"wheat_a", 100}};
    PlantsTile tile = MakeTile(kind, 2, 2, 0.0f);
    tile.GenerateTile();
    const json good = tile.ToJson();
    const auto lookup = [&](const std::string& id) { return id == "wheat" ? &kind : nullptr; };

    const BadTileCase cases[] = {
        {"no PlantsTile", [](json& d) { d.erase("PlantsTile"); }, ": PlantsTile: tile template"},
        {"no spawn data", [](json& d) { d["PlantsTile"].erase("plantSpawnData"); }, "has no tile data"},
        {"empty spawn data", [](json& d) { d["PlantsTile"]["plantSpawnData"] = json::array(); },
         "has no tile data"},
        {"unknown kind", [](json& d) { d["PlantsTile"]["plantData"] = "rye"; },
         "PlantsTile.plantData: unknown plant kind \"rye\""},
        {"foreign variant", [](json& d) { d["PlantsTile"]["plantSpawnData"][1]["prefab"] = "corn_a"; },
         "plantSpawnData[1].prefab: not a visual variant of plant kind wheat"},
        {"stale cost", [](json& d) { d["PlantsTile"]["totalPlantCost"] = 11; },
         "totalPlantCost: is 11 but 4 plants"},
        {"skewed rotation",
         [](json& d) {
             d["PlantsTile"]["plantSpawnData"][0]["rotation"] = json::array({0, 0, 0, 2});
         },
         "plantSpawnData[0].rotation: rotation is not of unit length"},
        {"misspelt key", [](json& d) { d["PlantsTile"]["sizeY"] = 4; }, "PlantsTile.sizeY: unknown key"},
    };
    for (const BadTileCase& c : cases) {
        json doc = good;
        c.edit(doc);
        try {
            // No model source is given, so the rejection has to come from the checks on the
            // document itself. Reaching the next line means it was accepted, which is recorded
            // without stopping the remaining cases.
            PlantsTile::FromJson(doc, "assets/tiles/wheat_tile.json", lookup, nullptr);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Progress::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("assets/tiles/wheat_tile.json"), std::string::npos)
                << c.name;
            EXPECT_NE(std::string(e.what()).find(c.expectedInMessage), std::string::npos)
                << c.name << ": " << e.what();
        }
    }

    FakeModels noWheatB;
    json doc = good;
    doc["PlantsTile"]["plantSpawnData"][0]["prefab"] = "wheat_b";
    // The lookup returns this same kind by address, so the loader sees the added variant. Being
    // listed, even with weight 0, gets wheat_b past the variant check that stopped corn_a; what
    // fails then is the model source, which knows wheat_a alone.
    kind._plantPrefabs.push_back({"wheat_b", 0});
    EXPECT_THROW(PlantsTile::FromJson(doc, "t.json", lookup, &noWheatB), Progress::ContentError);
}

} // namespace
