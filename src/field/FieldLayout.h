#pragma once
// The designer data of one level's world object (assets/fields/<name>.json): the
// groups of tile origins, the harvester spawn points, the booster areas, and the
// wall colliders with the zones built from them. The format is described in
// docs/field-data.md.
#include "field/AABB2D.h"
#include "field/GroupPlantsSpawnDots.h"

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Field {

// Where a harvester may start: a position on the ground and a course in degrees.
struct HarvesterSpawnDot {
    glm::vec3 Position{0.0f};
    float Yaw = 0.0f;
};

// A wall collider of the arena: an axis-aligned world box.
struct WallCollider {
    std::string Name;
    glm::vec3 Center{0.0f};
    glm::vec3 Size{0.0f};

    glm::vec3 Min() const { return Center - Size * 0.5f; }
    glm::vec3 Max() const { return Center + Size * 0.5f; }
};

// One zone of the arena as authored: its flags and the colliders of its four sides.
struct ZoneLayout {
    // Values of the arena's zone types.
    static constexpr std::int32_t Unknown = -1;
    static constexpr std::int32_t Container = 1;
    static constexpr std::int32_t Walls = 2;

    std::string m_ZoneName;
    bool m_OuterWalls = false;
    std::int32_t m_ZoneType = Unknown;
    // Indices into FieldLayout::Colliders; -1 for a side without a wall.
    int m_TopWall = -1;
    int m_RightWall = -1;
    int m_BottomWall = -1;
    int m_LeftWall = -1;
};

class FieldLayout {
public:
    std::string Name;
    // The file it was read from (for messages); empty for layouts made in code.
    std::string File;
    std::vector<GroupPlantsSpawnDots> groupsPlantsSpawnDots;
    std::vector<HarvesterSpawnDot> harvesterSpawnDots;
    std::vector<AABB2D> _boosterBounds;
    // Every wall collider (the arena's broad-phase list), in file order.
    std::vector<WallCollider> Colliders;
    std::vector<ZoneLayout> Zones;
    // What the authoring tool made this layout from; empty for hand-made layouts.
    nlohmann::json Authoring;

    // Reads and validates a layout; throws Progress::ContentError naming the file and key.
    static FieldLayout Load(const std::string& path);
    static FieldLayout FromJson(const nlohmann::json& doc, const std::string& file);
    // The same document FromJson reads.
    nlohmann::ordered_json ToJson() const;

    // Tile origins over all groups.
    int DotCount() const;
    // The first zone marked as the outer walls; every valid layout has one.
    const ZoneLayout& OuterZone() const;
};

} // namespace Field
