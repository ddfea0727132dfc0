#include "world/hybrid_transformations/SyncLocalScaleToTransformSystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/LocalScale.h"
#include "world/hybrid_transformations/SyncLocalScaleToTransform.h"

namespace HybridTransformations {

void SyncLocalScaleToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<SyncLocalScaleToTransform, LocalScale>());
}

void SyncLocalScaleToTransformSystem::OnUpdate() {
    auto& em = GetEntityManager();
    auto tags = em.GetComponentLookup<SyncLocalScaleToTransform>(true);
    auto scales = em.GetComponentLookup<LocalScale>(true);
    ScheduleOverTransforms([=](ECS::Entity e, Engine::Transform& t) {
        LocalScale s;
        if (tags.HasComponent(e) && scales.TryGetComponent(e, s)) t.SetLocalScale(s.Value);
    });
}

} // namespace HybridTransformations
