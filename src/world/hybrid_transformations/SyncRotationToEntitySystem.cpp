/*
 * Stores the world rotation of tagged entities' transforms in their Rotation component, through
 * one parallel job over the registry.
 */
#include "world/hybrid_transformations/SyncRotationToEntitySystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/Rotation.h"
#include "world/hybrid_transformations/SyncRotationToEntity.h"

namespace HybridTransformations {

void SyncRotationToEntitySystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<SyncRotationToEntity>().WithAll<Rotation>());
}

void SyncRotationToEntitySystem::OnUpdate() {
    auto& em = GetEntityManager();
    auto tags = em.GetComponentLookup<SyncRotationToEntity>(true);
    auto rotations = em.GetComponentLookup<Rotation>();
    ScheduleOverTransforms([=](ECS::Entity e, Engine::Transform& t) {
        // The tag is tested here because the job visits every live slot, including those of
        // entities that did not ask for this copy.
        if (tags.HasComponent(e)) rotations.TrySet(e, Rotation{t.Rotation()});
    });
}

} // namespace HybridTransformations
