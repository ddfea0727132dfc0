// Placing boosters: the spot chosen on a crowded field, the level's groups drawn
// for a match, spawning that waits for the spawn areas (and never starts without
// any), and a booster whose spawn conditions fail leaving the match.
#include "PickupFixture.h"

#include "boosters/BoosterGroupData.h"
#include "boosters/BoosterSpawner.h"
#include "core/signals/Hub.h"
#include "progress/LevelData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BoosterTests {
namespace {

using Boosters::BoosterPickup;
using Boosters::BoosterSettings;
using Boosters::BoosterSpawner;

// The point source and the crowding check are passed in as callables, so the choice is tested
// without a scene. Each drawn point carries its own draw number in x, which lets the test tell
// which draw was used.
TEST(BoosterSpawnPointTest, ACrowdedSpotIsDrawnAgainAFewTimesAndTheLastDrawIsUsedAnyway) {
    struct Case {
        const char* Name;
        int MaxAttempts;
        // Whether the n-th drawn point is crowded (beyond the list: free).
        std::vector<bool> Crowded;
        int Draws;
    };
    // Draws is at most MaxAttempts + 1, since the first draw is not an extra attempt. With 3 extra
    // attempts and every spot crowded, the fourth point is used although it is crowded too; with
    // 0, the first one is.
    const Case cases[] = {
        {"crowded everywhere, three extra attempts", 3, {true, true, true, true, true}, 4},
        {"the first spot is free", 3, {false}, 1},
        {"the third spot is free", 3, {true, true, false}, 3},
        {"no extra attempts", 0, {true, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        int drawn = 0;
        const glm::vec2 used =
            BoosterSpawner::ChooseSpawnPoint([&] { return glm::vec2(static_cast<float>(++drawn), 0.0f); },
                                             [&](glm::vec2 p) {
                                                 // Draw numbers start at 1 and the list at 0: the
                                                 // third draw has x = 3 and reads Crowded[2].
                                                 const auto n = static_cast<std::size_t>(p.x) - 1;
                                                 return n < c.Crowded.size() && c.Crowded[n];
                                             },
                                             c.MaxAttempts);
        EXPECT_EQ(drawn, c.Draws);
        EXPECT_EQ(used.x, static_cast<float>(c.Draws)) << "the last point drawn is the one used";
    }
}

class BoosterSpawnerTest : public PickupFixture {
protected:
    void SetUp() override {
        PickupFixture::SetUp();
        Engine::SceneObject& obj = scene->CreateObject("BoosterSpawner");
        // The object stays inactive until the prefab and the content are set, so the spawner is
        // never active without them.
        obj.SetActive(false);
        spawner = &obj.AddComponent<BoosterSpawner>();
        spawner->_boosterPrefab = Template;
        spawner->_content = content.get();
        obj.SetActive(true);
    }
    // A group of the given boosters, each spawning every delay seconds without advert bonus.
    std::string Group(const std::string& id, const std::vector<std::string>& boosters, float delay = 0.5f) {
        Boosters::BoosterGroupData group;
        group._id = id;
        // The settings keep the address of the kind, not a copy. Passing the same delay twice
        // leaves no range to draw from, so the pace is predictable.
        for (const std::string& b : boosters)
            group._availableBoosters.push_back(BoosterSettings{&Kind(b), 1.0f, 0.0f, delay, delay});
        content->AddGroup(std::move(group));
        // Returning the id lets a call stand inside the list given to Level: the group is then in
        // the content before the level that names it is built.
        return id;
    }
    // The level holds only group ids, each with the same weight of 1, and max caps how many groups
    // are drawn.
    Progress::LevelData Level(std::vector<std::string> groups, int max) {
        Progress::LevelData level;
        level._levelId = "test_level";
        level._maxBoosterGroupsToSelect = max;
        for (const std::string& g : groups)
            level._boosterSettings.push_back({1.0f, g});
        return level;
    }
    // Pick-ups that have left the field may still be listed, so each one is checked. Without an
    // id, every kind counts.
    int OnFieldCount(const std::string& id = {}) const {
        int n = 0;
        for (const BoosterPickup* p : spawner->SpawnedPickups())
            n += OnField(*p) && (id.empty() || p->Data()->_id == id);
        return n;
    }

    BoosterSpawner* spawner = nullptr;
    // Far from each other, so no spot is crowded.
    const Core::HubBoxList areas{Field::AABB2D{{0, 0}, {30, 30}}};
    const Core::HubBoxList none;
};

TEST_F(BoosterSpawnerTest, TheLevelsGroupsAreDrawnEachAtMostOnce) {
    struct Case {
        int Max;
        int Entries;
    };
    // Groups of two and one boosters: none, both (not one of them twice), all there are.
    const Case cases[] = {{0, 0}, {2, 3}, {5, 3}};
    // Built once, outside the loop, so each group is added to the content a single time; the cases
    // copy the level and change only the cap.
    const Progress::LevelData base = Level({Group("a", {"saw", "freeze"}), Group("b", {"speed"})}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Max);
        Progress::LevelData level = base;
        level._maxBoosterGroupsToSelect = c.Max;
        // The same spawner is set up again for each case, so the count also shows that a new setup
        // replaces the old table: entries piling up would give 6 in the last case, not 3.
        spawner->SetupBoosterProperties(level);
        EXPECT_EQ(spawner->BoosterTable().Count(), c.Entries);
    }
}

TEST_F(BoosterSpawnerTest, SpawningStartsOnceGameplayAndTheAreasAreThereAndNeverWithoutAreas) {
    struct Case {
        const char* Name;
        bool AreasFirst;
        bool NoAreas;
        bool ExitBeforeAreas;
        bool Spawns;
    };
    const Case cases[] = {
        {"areas, then gameplay", true, false, false, true},
        {"gameplay, then areas", false, false, false, true},
        {"gameplay, then an empty list of areas", false, true, false, false},
        {"gameplay left before the areas came", false, false, true, false},
    };
    const Progress::LevelData level = Level({Group("quick", {"speed"})}, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one spawner, so the cleanup comes first: areas or gameplay left from the
        // case before could otherwise start the spawning.
        Core::Hub::Cleanup.OnNext(Rx::Unit{});
        Core::Hub::LevelGenerated.OnNext(&level);
        const Core::HubBoxList* list = c.NoAreas ? &none : &areas;
        if (c.AreasFirst) Core::Hub::BoosterBoundsReady.OnNext(list);
        Core::Hub::GameplayEntered.Fire(Core::GameState::GamePrepare);
        // Areas that arrive after gameplay was left must not start spawning on the strength of the
        // earlier entry.
        if (c.ExitBeforeAreas) Core::Hub::GameplayExited.Fire();
        if (!c.AreasFirst) Core::Hub::BoosterBoundsReady.OnNext(list);
        // Four times the group's delay of 0.5 seconds, so a running spawner has had time to place
        // something.
        Seconds(2.0f);
        EXPECT_EQ(spawner->IsSpawning(), c.Spawns);
        EXPECT_EQ(OnFieldCount() > 0, c.Spawns);
        for (const BoosterPickup* p : spawner->SpawnedPickups()) {
            const glm::vec3 at = p->Position();
            // The areas are flat: their second axis is the world's z, and the height comes from
            // the spawner's offset alone.
            EXPECT_TRUE(areas.front().Contains({at.x, at.z})) << at.x << ", " << at.z;
            EXPECT_EQ(at.y, spawner->_yOffset);
        }
        Core::Hub::GameplayExited.Fire();
    }
}

TEST_F(BoosterSpawnerTest, ATruckMultiplierCollectedByTheUserTakesTheOthersOffTheFieldForTheMatch) {
    Harvesters::HarvesterMachine& user = Equipped(true, {-40, 0, -40});
    // Parked away from the pick-ups, the harvester cannot collect one by driving into it.
    user.SetSpeedMultiplier(0.0f);
    Frames(1);
    Core::Hub::PlayerSpawned.OnNext(user.Entity());
    const Progress::LevelData level = Level({Group("trucks", {"truck_multiplier", "speed"})}, 1);
    Core::Hub::LevelGenerated.OnNext(&level);
    Core::Hub::BoosterBoundsReady.OnNext(&areas);
    Core::Hub::GameplayEntered.Fire(Core::GameState::GamePrepare);
    // Two are placed by hand, as the spawner's own draws may not bring a truck multiplier in time.
    // They may also add some, hence at least two below.
    spawner->SpawnPickupAt(Kind("truck_multiplier"), {10, 0, 10});
    spawner->SpawnPickupAt(Kind("truck_multiplier"), {-10, 0, 10});
    Frames(1);
    ASSERT_GE(OnFieldCount("truck_multiplier"), 2);

    // The booster is activated directly, so neither pick-up was touched and both have to be
    // removed by the spawner.
    ASSERT_TRUE(Activate(user, "truck_multiplier"));
    Frames(1);
    EXPECT_EQ(OnFieldCount("truck_multiplier"), 0) << "gone the next frame";
    // Of the group's two entries only speed is left to draw.
    EXPECT_EQ(spawner->BoosterTable().Count(), 1);
    Seconds(3.0f);
    // Without this check the next one would also pass on an empty field.
    ASSERT_GT(OnFieldCount(), 0) << "spawning goes on";
    EXPECT_EQ(OnFieldCount("truck_multiplier"), 0) << "without truck multipliers";
}

} // namespace
} // namespace BoosterTests
