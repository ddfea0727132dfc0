#pragma once
// The arena's walls as lines in the ground plane: keeps harvesters inside the outer fence and out
// of the inner blocks, and tells a harvester which walls are close on each side.
//
// World directions: forward +z, backward -z, right +x, left -x.
#include "field/Box3D.h"
#include "field/CloseWalls.h"
#include "field/ZoneInfo.h"

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace Field {

class BoundsManager {
public:
    // Colliders: the world boxes of every wall collider; zones refer to them by index. Throws
    // std::invalid_argument naming the zone when no zone is the outer one or a wall index is not
    // a collider: a field with such walls must not start.
    BoundsManager(std::vector<Box3D> colliders, std::vector<ZoneInfo> zones);

    bool m_HasBounds = false;

    // Computes every zone's side boxes; the first query does it when nobody has.
    void RecalculateBounds();
    // True when a harvester of radius at position is inside the playable area; otherwise false
    // with the corrected position in fixedPosition (positive infinity when true).
    bool CheckPointInBounds(glm::vec3 position, float radius, glm::vec3& fixedPosition);
    // Fills the record (created when empty) with the nearest wall point per side.
    void GetNearestWalls(std::optional<CloseWalls>& walls, glm::vec3 position, float radius);
    // The outer zone's border box, all zero when it has none; for drawing.
    Box3D GetOuterWalls();

    const std::vector<ZoneInfo>& Zones() const { return m_BoundZones; }
    // The box around every collider, for the physics broad phase; all zero without colliders.
    Box3D CollidersBounds() const;

private:
    std::vector<Box3D> _colliders;
    std::vector<ZoneInfo> m_BoundZones;
    std::size_t _outerWalls = 0;          // index of the first zone marked as outer walls
    std::vector<std::size_t> _innerWalls; // the zones not marked as outer walls, in list order
    glm::vec3 _fixedPosition{0.0f};
};

} // namespace Field
