/*
 * Answers position and wall queries by passing them on to the zones, which hold the side boxes.
 * The constructor checks the wall indices and the presence of an outer zone, and the later code
 * relies on both. RecalculateBounds sorts the zones into one outer index and a list of inner ones;
 * the queries that need this run it themselves the first time.
 */
#include "field/BoundsManager.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace Field {

BoundsManager::BoundsManager(std::vector<Box3D> colliders, std::vector<ZoneInfo> zones)
    : _colliders(std::move(colliders)), m_BoundZones(std::move(zones)) {
    bool hasOuter = false;
    for (const ZoneInfo& zone : m_BoundZones) {
        hasOuter = hasOuter || zone.m_OuterWalls;
        const std::pair<const char*, int> walls[] = {{"m_TopWall", zone.m_TopWall},
                                                     {"m_RightWall", zone.m_RightWall},
                                                     {"m_BottomWall", zone.m_BottomWall},
                                                     {"m_LeftWall", zone.m_LeftWall}};
        for (const auto& [key, index] : walls) {
            // -1 is accepted besides real indices. The size is cast to int because an unsigned
            // comparison would turn -1 into a huge number.
            if (index >= -1 && index < static_cast<int>(_colliders.size())) continue;
            throw std::invalid_argument("zone \"" + zone.m_ZoneName + "\": " + key + " = " +
                                        std::to_string(index) + " is not one of the " +
                                        std::to_string(_colliders.size()) + " wall colliders");
        }
    }
    if (!hasOuter) throw std::invalid_argument("no zone of the arena is marked as the outer walls");
}

void BoundsManager::RecalculateBounds() {
    m_HasBounds = true;
    // The zone count serves as "none found yet". The constructor guarantees an outer zone, so the
    // loop replaces it with a valid index.
    _outerWalls = m_BoundZones.size();
    _innerWalls.clear();
    for (std::size_t i = 0; i < m_BoundZones.size(); ++i) {
        m_BoundZones[i].Recalculate(_colliders);
        // A second zone marked as outer walls is neither the fence nor an inner zone.
        if (!m_BoundZones[i].m_OuterWalls)
            _innerWalls.push_back(i);
        else if (_outerWalls == m_BoundZones.size())
            _outerWalls = i;
    }
}

bool BoundsManager::CheckPointInBounds(glm::vec3 position, float radius, glm::vec3& fixedPosition) {
    if (!m_HasBounds) RecalculateBounds();
    fixedPosition = glm::vec3{std::numeric_limits<float>::infinity()};
    glm::vec3 current = position;
    bool innerRejected = false;
    // Corrections chain: each inner zone tests the position as already moved by the zones before
    // it, so list order can affect the result.
    for (std::size_t i : _innerWalls) {
        if (m_BoundZones[i].CheckPoint(current, radius, _fixedPosition)) continue;
        innerRejected = true;
        current = _fixedPosition;
    }
    // The container is checked last, so its correction wins over an obstacle's.
    if (!m_BoundZones[_outerWalls].CheckPoint(current, radius, _fixedPosition))
        current = _fixedPosition;
    else if (!innerRejected)
        return true;
    fixedPosition = current;
    return false;
}

void BoundsManager::GetNearestWalls(std::optional<CloseWalls>& walls, glm::vec3 position, float radius) {
    if (!m_HasBounds) RecalculateBounds();
    if (!walls) walls.emplace();
    // Clears results left from the previous call, since callers may pass the same record again.
    walls->Clear();
    m_BoundZones[_outerWalls].OfferNearestWalls(position, radius, *walls);
    for (std::size_t i : _innerWalls)
        m_BoundZones[i].OfferNearestWalls(position, radius, *walls);
}

Box3D BoundsManager::GetOuterWalls() {
    if (!m_HasBounds) RecalculateBounds();
    const auto& borders = m_BoundZones[_outerWalls].Bounds().Borders;
    return borders ? *borders : Box3D{};
}

Box3D BoundsManager::CollidersBounds() const {
    return Box3D::Enclosing(_colliders);
}

} // namespace Field
