#include "detection/ClearDetectionHitBuffer2DSystem.h"

#include "detection/DetectionHit2D.h"

namespace Detection::Systems {

using Components::DetectionHit2D;

void ClearDetectionHitBuffer2DSystem::OnCreate() {
    _hitBuffers = GetEntityQuery(ECS::EntityQueryBuilder().WithAll<DetectionHit2D>());
}

void ClearDetectionHitBuffer2DSystem::OnUpdate() {
    // Clear keeps the capacity, so refilling in the detection systems allocates nothing when warm.
    Dependency =
        _hitBuffers.Schedule([](ECS::DynamicBuffer<DetectionHit2D> hits) { hits.Clear(); }, Dependency);
}

} // namespace Detection::Systems
