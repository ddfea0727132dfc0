#include "world/hybrid_transformations/SyncRotationToTransformSystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/Rotation.h"
#include "world/hybrid_transformations/SyncRotationToTransform.h"

namespace HybridTransformations {

void SyncRotationToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<SyncRotationToTransform, Rotation>());
}

void SyncRotationToTransformSystem::OnUpdate() {
    auto& em = GetEntityManager();
    auto tags = em.GetComponentLookup<SyncRotationToTransform>(true);
    auto rotations = em.GetComponentLookup<Rotation>(true);
    ScheduleOverTransforms([=](ECS::Entity e, Engine::Transform& t) {
        Rotation r;
        if (tags.HasComponent(e) && rotations.TryGetComponent(e, r)) t.SetRotation(r.Value);
    });
}

} // namespace HybridTransformations
