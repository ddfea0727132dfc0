/*
 * Runs two chained jobs: the first looks up the source's Position and stores it in FrameValue, the
 * second writes FrameValue into the follower's own Position.
 */
#include "world/hybrid_transformations/CopyTransformationFromSystem.h"

#include "engine/ecs/EntityManager.h"
#include "world/hybrid_transformations/CopyPositionFrom.h"
#include "world/hybrid_transformations/Position.h"

namespace HybridTransformations {

void CopyTransformationFromSystem::OnCreate() {
    _followers = GetEntityQuery(ECS::EntityQueryBuilder().WithAll<CopyPositionFrom>());
    _writers = GetEntityQuery(ECS::EntityQueryBuilder().WithAll<Position>().WithAllRO<CopyPositionFrom>());
}

void CopyTransformationFromSystem::OnUpdate() {
    auto positions = GetEntityManager().GetComponentLookup<Position>(true);
    Dependency = _followers.Schedule(
        [positions](CopyPositionFrom& follow) {
            Position source;
            // If the source has no Position, FrameValue keeps its last value, so the follower is
            // held at the last point read.
            if (positions.TryGetComponent(follow.Value, source)) follow.FrameValue = source.Value;
        },
        Dependency);
    Dependency = _writers.Schedule(
        [](Position& position, const CopyPositionFrom& follow) { position.Value = follow.FrameValue; },
        Dependency);
}

} // namespace HybridTransformations
