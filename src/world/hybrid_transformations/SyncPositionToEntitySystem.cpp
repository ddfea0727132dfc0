/*
 * Walks the registered transforms in a parallel job and stores each tagged entity's world
 * position, shifted by an optional offset, in its Position.
 */
#include "world/hybrid_transformations/SyncPositionToEntitySystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/SyncPositionOffset.h"
#include "world/hybrid_transformations/SyncPositionToEntity.h"

namespace HybridTransformations {

void SyncPositionToEntitySystem::OnCreate() {
    SyncSystemBase::OnCreate();
    // The returned query is not kept, because the job goes through the transform registry and
    // checks components per entity.
    GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<SyncPositionToEntity>().WithAll<Position>());
    GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<SyncPositionToEntity, SyncPositionOffset>().WithAll<Position>());
}

void SyncPositionToEntitySystem::OnUpdate() {
    auto& em = GetEntityManager();
    auto tags = em.GetComponentLookup<SyncPositionToEntity>(true);
    auto offsets = em.GetComponentLookup<SyncPositionOffset>(true);
    auto positions = em.GetComponentLookup<Position>();
    ScheduleOverTransforms([=](ECS::Entity e, Engine::Transform& t) {
        if (!tags.HasComponent(e) || !positions.HasComponent(e)) return;
        glm::vec3 p = t.Position();
        SyncPositionOffset offset;
        // A transform at (1, 0, 2) with offset (0, 3, 0) gives Position (1, 3, 2); without the
        // component p stays as read.
        if (offsets.TryGetComponent(e, offset)) p += offset.Value;
        positions[e].Value = p;
    });
}

} // namespace HybridTransformations
