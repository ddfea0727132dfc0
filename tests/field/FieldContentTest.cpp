/*
 * Loads the real game assets and checks them against the fields they refer to, first as they are
 * and then with one deliberate break at a time. The first test walks each level to its layout and
 * its plants' tiles and checks counts and costs. The second edits a loaded GameContent in memory,
 * hands it to FieldContent::Load and expects a ContentError whose text names the broken item.
 */
#include "field/FieldContent.h"
#include "field/PlantArchetype.h"
#include "field/components/Dynamic_Tag.h"
#include "progress/ContentError.h"
#include "progress/GameContent.h"
#include "world/hybrid_transformations/Position2D.h"

#include "support/AssetsDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Field::FieldContent;
using Field::PlantArchetype;
using Progress::GameContent;

namespace {

// Returns a reference into c.Plants, so edits reach the content that is loaded afterwards. An
// unknown id throws, so a case cannot pass by editing nothing.
Progress::PlantData& Kind(GameContent& c, const std::string& id) {
    for (Progress::PlantData& p : c.Plants)
        if (p.Id() == id) return p;
    throw std::logic_error("no kind " + id);
}

TEST(FieldContentDefaults, EveryDefaultLevelLoadsAndHoldsBetween20kAnd120kPlants) {
    const auto content = GameContent::Load(TestSupport::AssetsDir());
    const auto fields = FieldContent::Load(TestSupport::AssetsDir(), *content, nullptr);
    ASSERT_GE(content->Levels.LevelsCount(), 6);
    for (const Progress::LevelData& level : content->Levels.Levels()) {
        const auto [fewest, most] = fields->PlantCountRange(level);
        EXPECT_GE(fewest, 20000) << level.LevelId();
        EXPECT_LE(most, 120000) << level.LevelId();
        const Field::FieldLayout* layout = fields->FindLayout(level.LevelWorldPrefab());
        ASSERT_NE(layout, nullptr) << level.LevelId();
        // The layout needs one spawn dot more than the level has bots: with 3 bots, at least 4
        // dots.
        EXPECT_GE(layout->harvesterSpawnDots.size(), static_cast<std::size_t>(level.BotsCount() + 1))
            << level.LevelId();
        for (const Progress::LevelPlantInfo& p : level.LevelPlants()) {
            const Field::PlantsTile* tile = fields->TileOf(*p.PlantData);
            ASSERT_NE(tile, nullptr) << p.PlantData->Id();
            // A tile grows a single kind, so its total is the number of spawn points times that
            // kind's cost. Casting the count first keeps it signed and the product at least 64
            // bits wide.
            EXPECT_EQ(tile->TotalPlantCost(),
                      static_cast<std::int64_t>(tile->PlantSpawnData().size()) * p.PlantData->PlantCost());
        }
    }
}

TEST(FieldContentErrors, BrokenLevelsKindsAndTilesStopLoadingNamingTheCulprit) {
    struct Case {
        const char* name;
        std::function<void(GameContent&)> edit;
        // Only a part of the message is given here; it is searched for anywhere in the text.
        const char* expected;
    };
    const Case cases[] = {
        {"more kinds than groups",
         [](GameContent& c) {
             // The level already lists one kind, so these four make the five that the message
             // reports, one more than its groups.
             auto& plants = c.Levels._levels[0]._levelPlants; // meadow: four groups
             for (const char* id : {"barley", "corn", "sunflower", "cabbage"})
                 plants.push_back({&Kind(c, id), 10});
         },
         "levels.json: levels[0].plants: level meadow lists 5 plant kinds but its field world_meadow has "
         "only 4 groups"},
        {"no plant kinds", [](GameContent& c) { c.Levels._levels[0]._levelPlants.clear(); },
         "level meadow grows no plant kinds"},
        {"no field layout", [](GameContent& c) { c.Levels._levels[1]._levelWorldPrefab = "world_moon"; },
         "levels[1].levelWorldPrefab: level barley_hills: no field layout file"},
        {"kind without tile", [](GameContent& c) { Kind(c, "wheat")._plantTilePrefab.clear(); },
         "plantTilePrefab: plant kind wheat names no tile template"},
        {"tile file missing", [](GameContent& c) { Kind(c, "wheat")._plantTilePrefab = "tile_rice"; },
         "plant kind wheat: no tile template file"},
        {"tile of another kind", [](GameContent& c) { Kind(c, "wheat")._plantTilePrefab = "tile_barley"; },
         "tile_barley.json: PlantsTile.plantData: grows plant kind barley, but kind wheat names this tile"},
        {"layout lacks a component",
         [](GameContent& c) {
             // Starting from the full required list and erasing one hash makes Position2D the only
             // component that can be reported as lacking.
             Progress::PlantData& wheat = Kind(c, "wheat");
             wheat._componentHashes = PlantArchetype::RequiredHashes(true);
             std::erase(wheat._componentHashes, ECS::StableHashOf<HybridTransformations::Position2D>());
         },
         "plant kind wheat: its entity layout lacks HybridTransformations.Position2D"},
        {"bending kind lacks inclination",
         [](GameContent& c) { Kind(c, "wheat")._componentHashes = PlantArchetype::RequiredHashes(false); },
         "plant kind wheat: it bends, but its entity layout lacks Field.InclinationData"},
        {"moving plant",
         [](GameContent& c) {
             // The required list is complete here, so the extra tag is the only ground for
             // rejection.
             Progress::PlantData& wheat = Kind(c, "wheat");
             wheat._componentHashes = PlantArchetype::RequiredHashes(true);
             wheat._componentHashes.push_back(ECS::StableHashOf<Field::Dynamic_Tag>());
         },
         "plant kind wheat: its entity layout holds Field.Dynamic_Tag"},
    };
    for (const Case& c : cases) {
        // Each case gets freshly loaded content, otherwise the edits of earlier cases would pile
        // up and an earlier break could be reported first. The edit must come before
        // FieldContent::Load, which does the checking.
        auto content = GameContent::Load(TestSupport::AssetsDir());
        c.edit(*content);
        try {
            FieldContent::Load(TestSupport::AssetsDir(), *content, nullptr);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Progress::ContentError& e) {
            // Only ContentError is caught: an exception of another type leaves the loop and fails
            // the whole test, skipping the cases after it.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

} // namespace
