#pragma once
// One zone of the arena: a container the harvesters must stay inside, or an obstacle they must
// stay out of, bounded by up to four wall colliders.
#include "field/BoundsInfo.h"
#include "field/Box3D.h"
#include "field/CloseWalls.h"

#include <glm/vec3.hpp>

#include <span>
#include <string>
#include <vector>

namespace Field {

class ZoneInfo {
public:
    std::string m_ZoneName;
    bool m_OuterWalls = false;
    EZoneType m_ZoneType = EZoneType::Unknown;
    // Wall colliders by index into the arena's collider list; -1 for a side without a wall.
    int m_TopWall = -1;
    int m_RightWall = -1;
    int m_BottomWall = -1;
    int m_LeftWall = -1;
    // The distinct wall colliders of the four sides, in the order top, right, bottom, left.
    std::vector<int> m_Walls;
    // Keep-out limits of the latest obstacle query (scratch, overwritten by every query).
    float m_MinX = 0.0f;
    float m_MaxX = 0.0f;
    float m_MinZ = 0.0f;
    float m_MaxZ = 0.0f;

    const BoundsInfo& Bounds() const { return _bounds; }
    // Centre of the zone's side boxes; zero when it has none.
    glm::vec3 Center() const { return _bounds.Borders ? _bounds.Borders->Center : glm::vec3{0.0f}; }

    // Collects the walls and builds the side boxes from the colliders' world boxes. Indices must
    // be valid (BoundsManager checks them).
    void Recalculate(std::span<const Box3D> colliders);

    // True when a harvester of radius at position is allowed by this zone; otherwise false with
    // the corrected position in fixedPosition. A zone of unknown type accepts everything.
    bool CheckPoint(glm::vec3 position, float radius, glm::vec3& fixedPosition);
    // Offers this zone's near wall points to the record's sides.
    void OfferNearestWalls(glm::vec3 position, float radius, CloseWalls& walls);

private:
    bool CheckContainer(glm::vec3 position, float radius, glm::vec3& fixedPosition) const;
    bool CheckObstacle(glm::vec3 position, float radius, glm::vec3& fixedPosition);
    void ComputeKeepOutLimits(float radius);

    BoundsInfo _bounds;
};

} // namespace Field
