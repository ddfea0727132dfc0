/*
 * Reads a small but complete field layout from JSON, checks the resulting values and writes it
 * back, then breaks one thing at a time and expects a ContentError. Walls are named in the JSON
 * but held as indices into the collider list, so the tests follow names through to indices and
 * back. The failure cases rely on the unedited layout being valid, since otherwise a different
 * error could come first.
 */
#include "field/FieldLayout.h"
#include "progress/ContentError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using Field::FieldLayout;
using nlohmann::json;

namespace {

// Collider order fixes the indices the tests expect: Top 0, Bottom 1, Block 2. The booster area
// spans x -10..10 and z -19..-3, which keeps it clear of Block at 4..6 and of Bottom, whose inner
// face is at z = -20. Moving any of these can invalidate the layout for every test here.
json SmallLayout() {
    return json::parse(R"({
      "name": "test_field",
      "PlayField": {
        "groupsPlantsSpawnDots": [
          {"autoAssignFrom": "A", "spawnDots": [{"spawnDot": [2, 0, 2], "angle": 90}, {"spawnDot": [6, 0, 2]}]},
          {"autoAssignFrom": "B", "spawnDots": []},
          {"autoAssignFrom": "C"}
        ],
        "harvesterSpawnDots": [{"position": [0, 0, -10], "yaw": 0}],
        "boosterBounds": [{"center": [0, -11], "extents": [10, 8]}]
      },
      "BoundsManager": {
        "allColliders": [
          {"name": "Top", "center": [0, 1, 21], "size": [44, 2, 2]},
          {"name": "Bottom", "center": [0, 1, -21], "size": [44, 2, 2]},
          {"name": "Block", "center": [5, 1, 5], "size": [2, 2, 2]}
        ],
        "boundZones": [
          {"zoneName": "Rock", "zoneType": "Walls", "topWall": "Block", "rightWall": "Block", "bottomWall": "Block", "leftWall": "Block"},
          {"zoneName": "Outer", "outerWalls": true, "zoneType": "Container", "topWall": "Top", "bottomWall": "Bottom"}
        ]
      }
    })");
}

TEST(FieldLayoutContent, ReadsGroupsSpawnPointsBoostersAndZonesAndWritesTheSameBack) {
    const FieldLayout layout = FieldLayout::FromJson(SmallLayout(), "f.json");
    ASSERT_EQ(layout.groupsPlantsSpawnDots.size(), 3u);
    EXPECT_EQ(layout.groupsPlantsSpawnDots[0]._autoAssignFrom, "A");
    EXPECT_EQ(layout.groupsPlantsSpawnDots[0].spawnDots[0].angle, 90.0f);
    // The second dot gives no angle, which reads as 0.
    EXPECT_EQ(layout.groupsPlantsSpawnDots[0].spawnDots[1].angle, 0.0f);
    EXPECT_EQ(layout.groupsPlantsSpawnDots[0].spawnDots[1].spawnDot, glm::vec3(6, 0, 2));
    // Group C has no spawnDots key at all; that is accepted and equals an empty list.
    EXPECT_TRUE(layout.groupsPlantsSpawnDots[2].spawnDots.empty());
    EXPECT_EQ(layout.DotCount(), 2);
    EXPECT_EQ(layout._boosterBounds.at(0).Extents, glm::vec2(10, 8));

    // The outer zone is found by its outerWalls flag, not by position: it is the second in the
    // list.
    const Field::ZoneLayout& outer = layout.OuterZone();
    EXPECT_EQ(outer.m_ZoneName, "Outer");
    EXPECT_EQ(outer.m_ZoneType, Field::ZoneLayout::Container);
    EXPECT_EQ(outer.m_TopWall, 0);
    // A wall the zone does not name is stored as -1.
    EXPECT_EQ(outer.m_RightWall, -1);
    EXPECT_EQ(layout.Zones[0].m_LeftWall, 2);
    // Centre minus half the size: 5 - 1 = 4 on x and z, 1 - 1 = 0 on y.
    EXPECT_EQ(layout.Colliders[2].Min(), glm::vec3(4, 0, 4));

    // The written form must itself pass FromJson, and its wall references must resolve to the same
    // colliders, so Bottom is index 1 again.
    const FieldLayout again = FieldLayout::FromJson(layout.ToJson(), "f.json");
    EXPECT_EQ(again.ToJson(), layout.ToJson());
    EXPECT_EQ(again.Zones[1].m_BottomWall, 1);
}

TEST(FieldLayoutContent, BadLayoutsAreRejectedNamingFileAndKey) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        const char* expected;
    };
    // Each edit changes one place in a valid layout, and the expected text is only the part of the
    // message that identifies the key and the reason.
    const Case cases[] = {
        {"no outer zone", [](json& d) { d["BoundsManager"]["boundZones"][1]["outerWalls"] = false; },
         "BoundsManager.boundZones: no zone is marked"},
        {"unknown wall", [](json& d) { d["BoundsManager"]["boundZones"][1]["topWall"] = "North"; },
         "boundZones[1].topWall: no collider named \"North\""},
        {"twice named", [](json& d) { d["BoundsManager"]["allColliders"][1]["name"] = "Top"; },
         "allColliders[1].name: collider name used twice"},
        {"no spawn point", [](json& d) { d["PlayField"]["harvesterSpawnDots"] = json::array(); },
         "PlayField.harvesterSpawnDots: a field needs at least one"},
        {"negative booster box",
         [](json& d) {
             d["PlayField"]["boosterBounds"][0]["extents"] = json::array({-1, 2});
         },
         "boosterBounds[0].extents: half extents must not be negative"},
        {"bad dot",
         [](json& d) {
             d["PlayField"]["groupsPlantsSpawnDots"][0]["spawnDots"][1]["spawnDot"] = json::array({1, 2});
         },
         "groupsPlantsSpawnDots[0].spawnDots[1].spawnDot: expected [x, y, z]"},
        {"bad zone type", [](json& d) { d["BoundsManager"]["boundZones"][0]["zoneType"] = "Fence"; },
         "boundZones[0].zoneType: expected \"Container\""},
        {"booster area in a block",
         [](json& d) {
             // With extents (10, 8) the area now spans x -5..15 and z -3..13, which contains Block
             // at 4..6 on both axes.
             d["PlayField"]["boosterBounds"][0]["center"] = json::array({5, 5});
         },
         "PlayField.boosterBounds[0]: the booster area overlaps wall collider \"Block\": {\"center\":[5,5]"},
        {"booster area beyond the fence",
         [](json& d) {
             // The area covers z 29..31, past the Top wall at 20..22. It touches no collider, so
             // the overlap error cannot apply and the outer wall check has to catch it.
             d["PlayField"]["boosterBounds"][0] = {{"center", {0, 30}}, {"extents", {1, 1}}};
         },
         "PlayField.boosterBounds[0]: the booster area lies outside the outer walls"},
        {"misspelt key", [](json& d) { d["PlayField"]["boosterBound"] = json::array(); },
         "PlayField.boosterBound: unknown key"},
    };
    for (const Case& c : cases) {
        // A fresh document per case keeps one edit from leaking into the next.
        json doc = SmallLayout();
        c.edit(doc);
        try {
            FieldLayout::FromJson(doc, "assets/fields/test_field.json");
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const Progress::ContentError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the message begins with the file path.
            EXPECT_EQ(what.rfind("assets/fields/test_field.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.name << ": " << what;
        }
    }
}

} // namespace
