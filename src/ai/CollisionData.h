#pragma once
// What the collision look-ahead found near a rival in its last scan, shared by
// MayCollide (which fills it) and HarvestTurnAction (which swerves from it)
// within the same tick.
#include <array>
#include <vector>

namespace Engine {
class Transform;
}
namespace Harvesters {
class TruckPart;
}

namespace AI {

struct CollisionData {
    static constexpr int MAX_COLLISION_COUNT = 100;

    CollisionData() { AllCollisions.reserve(MAX_COLLISION_COUNT); }

    // Parts found near the rival in the last scan.
    int AllCollisionCount = 0;
    // Of those, parts judged dangerous (may exceed the stored entries).
    int DangerCollisionCount = 0;
    std::vector<Harvesters::TruckPart*> AllCollisions;
    // The dangerous parts; only indices below MAX_COLLISION_COUNT - 1 are written.
    std::array<Engine::Transform*, MAX_COLLISION_COUNT> DangerCollisions{};
};

} // namespace AI
