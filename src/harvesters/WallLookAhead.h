#pragma once
// The wall look-ahead of a harvester: a cast forward (and to both sides) at
// the arena's obstacles, and the wall-parallel course that turns away from a
// wall ahead.
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "harvesters/ScanData.h"

#include <glm/vec3.hpp>

#include <optional>

namespace Engine {
class Transform;
namespace Physics {
class PhysicsWorld;
}
} // namespace Engine

namespace Harvesters {

class WallLookAhead {
public:
    // The scan geometry (its derived angle worked out here) and the layers cast against.
    void Configure(const ScanData& scan, Engine::Physics::LayerMask obstacles);

    const ScanData& Scan() const { return _scan; }
    ScanData& Scan() { return _scan; }
    // A line cast of distance (> 0) or an unbounded ray against the obstacles.
    std::optional<Engine::Physics::RaycastHit> CastLine(const Engine::Physics::PhysicsWorld& physics,
                                                        const glm::vec3& origin, const glm::vec3& direction,
                                                        float distance) const;
    // The course to turn to from course for a body at pose, looking reach ahead; none when nothing is ahead.
    std::optional<float> TurnFor(const Engine::Physics::PhysicsWorld& physics, const Engine::Transform& pose,
                                 float course, float reach) const;
    // The course the look-ahead asks for: from course c0 (in [0, 360)), the
    // signed angle from forward to the wall's normal, and which sides are blocked.
    static float Course(float c0, float normalAngle, bool leftBlocked, bool rightBlocked, float minScanAngle);

private:
    ScanData _scan;
    Engine::Physics::LayerMask _obstacles = Engine::Physics::NoLayers;
};

} // namespace Harvesters
