/*
 * Moves the transforms of tagged entities to the world position the simulation left in their
 * Position component.
 */
#include "world/hybrid_transformations/SyncPositionToTransformSystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/SyncPositionToTransform.h"

namespace HybridTransformations {

void SyncPositionToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    CreateWriteBackQuery<SyncPositionToTransform, Position>();
}

void SyncPositionToTransformSystem::OnUpdate() {
    // The setter runs inside the parallel job, so it should touch nothing but the transform it is
    // given.
    ScheduleWriteBack<SyncPositionToTransform, Position>(
        [](Engine::Transform& t, const Position& v) { t.SetPosition(v.Value); });
}

} // namespace HybridTransformations
