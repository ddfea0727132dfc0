#include "field/ZoneInfo.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace Field {

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

// Only one coordinate of each face is used: the x of the right and left faces, the z of the
// top and bottom ones.
float RightX(const BoundsInfo& b) {
    return b.RightBound->Center.x;
}
float LeftX(const BoundsInfo& b) {
    return b.LeftBound->Center.x;
}
float TopZ(const BoundsInfo& b) {
    return b.TopBound->Center.z;
}
float BottomZ(const BoundsInfo& b) {
    return b.BottomBound->Center.z;
}

} // namespace

void ZoneInfo::Recalculate(std::span<const Box3D> colliders) {
    m_Walls.clear();
    auto wall = [&](int index) -> std::optional<Box3D> {
        if (index < 0) return std::nullopt;
        if (std::find(m_Walls.begin(), m_Walls.end(), index) == m_Walls.end()) m_Walls.push_back(index);
        return colliders[static_cast<std::size_t>(index)];
    };
    const auto top = wall(m_TopWall);
    const auto right = wall(m_RightWall);
    const auto bottom = wall(m_BottomWall);
    const auto left = wall(m_LeftWall);
    _bounds = BoundsInfo(m_ZoneType, top, right, bottom, left);
}

bool ZoneInfo::CheckPoint(glm::vec3 position, float radius, glm::vec3& fixedPosition) {
    fixedPosition = glm::vec3{Inf};
    switch (m_ZoneType) {
    case EZoneType::Container:
        return CheckContainer(position, radius, fixedPosition);
    case EZoneType::Walls:
        return CheckObstacle(position, radius, fixedPosition);
    default:
        return true;
    }
}

bool ZoneInfo::CheckContainer(glm::vec3 p, float r, glm::vec3& fixedPosition) const {
    bool rejected = false;
    if (_bounds.RightBound && p.x > RightX(_bounds) - r) {
        p.x = RightX(_bounds) - r;
        rejected = true;
    }
    if (_bounds.LeftBound && p.x < LeftX(_bounds) + r) {
        p.x = LeftX(_bounds) + r;
        rejected = true;
    }
    if (_bounds.TopBound && p.z > TopZ(_bounds) - r) {
        p.z = TopZ(_bounds) - r;
        rejected = true;
    }
    if (_bounds.BottomBound && p.z < BottomZ(_bounds) + r) {
        fixedPosition = glm::vec3{p.x, p.y, BottomZ(_bounds) + r};
        return false;
    }
    if (!rejected) return true;
    fixedPosition = p;
    return false;
}

void ZoneInfo::ComputeKeepOutLimits(float r) {
    m_MinX = _bounds.LeftBound ? LeftX(_bounds) - r : -Inf;
    m_MaxX = _bounds.RightBound ? RightX(_bounds) + r : Inf;
    m_MinZ = _bounds.BottomBound ? BottomZ(_bounds) - r : -Inf;
    m_MaxZ = _bounds.TopBound ? TopZ(_bounds) + r : Inf;
}

bool ZoneInfo::CheckObstacle(glm::vec3 p, float r, glm::vec3& fixedPosition) {
    ComputeKeepOutLimits(r);
    // Within the face span on x: pushed out through the nearer of top and bottom. The corner
    // squares of the keep-out rectangle fail both span tests and are not pushed. An axis without
    // any face cannot push (a band of walls on one axis only would send the harvester to infinity).
    const bool hasZFace = _bounds.TopBound || _bounds.BottomBound;
    const bool hasXFace = _bounds.RightBound || _bounds.LeftBound;
    bool rejected = false;
    if (hasZFace && m_MinX + r < p.x && p.x < m_MaxX - r && m_MinZ <= p.z && p.z <= m_MaxZ) {
        p.z = (m_MaxZ - p.z < p.z - m_MinZ) ? m_MaxZ : m_MinZ;
        rejected = true;
    }
    if (hasXFace && m_MinZ + r < p.z && p.z < m_MaxZ - r && m_MinX <= p.x && p.x <= m_MaxX) {
        p.x = (m_MaxX - p.x < p.x - m_MinX) ? m_MaxX : m_MinX;
        fixedPosition = p;
        return false;
    }
    if (!rejected) return true;
    fixedPosition = p;
    return false;
}

void ZoneInfo::OfferNearestWalls(glm::vec3 p, float r, CloseWalls& walls) {
    if (m_ZoneType == EZoneType::Container) {
        if (_bounds.RightBound && p.x >= RightX(_bounds) - r)
            CloseWalls::Offer(walls.RightWall, {RightX(_bounds), p.y, p.z}, p);
        if (_bounds.LeftBound && p.x <= LeftX(_bounds) + r)
            CloseWalls::Offer(walls.LeftWall, {LeftX(_bounds), p.y, p.z}, p);
        if (_bounds.TopBound && p.z >= TopZ(_bounds) - r)
            CloseWalls::Offer(walls.ForwardWall, {p.x, p.y, TopZ(_bounds)}, p);
        if (_bounds.BottomBound && p.z <= BottomZ(_bounds) + r)
            CloseWalls::Offer(walls.BackwardWall, {p.x, p.y, BottomZ(_bounds)}, p);
        return;
    }
    if (m_ZoneType != EZoneType::Walls) return;
    ComputeKeepOutLimits(r);
    // An obstacle's top face lies behind a harvester standing above it, its right face to its left.
    if (m_MinX + r < p.x && p.x < m_MaxX - r && m_MinZ <= p.z && p.z <= m_MaxZ) {
        if (m_MaxZ - p.z < p.z - m_MinZ) {
            if (_bounds.TopBound) CloseWalls::Offer(walls.BackwardWall, {p.x, p.y, TopZ(_bounds)}, p);
        } else if (_bounds.BottomBound) {
            CloseWalls::Offer(walls.ForwardWall, {p.x, p.y, BottomZ(_bounds)}, p);
        }
    }
    if (m_MinZ + r < p.z && p.z < m_MaxZ - r && m_MinX <= p.x && p.x <= m_MaxX) {
        if (m_MaxX - p.x < p.x - m_MinX) {
            if (_bounds.RightBound) CloseWalls::Offer(walls.LeftWall, {RightX(_bounds), p.y, p.z}, p);
        } else if (_bounds.LeftBound) {
            CloseWalls::Offer(walls.RightWall, {LeftX(_bounds), p.y, p.z}, p);
        }
    }
}

} // namespace Field
