#include "world/hybrid_transformations/SyncPositionToTransformSystem.h"

#include "engine/scene/Transform.h"
#include "world/hybrid_transformations/Position.h"
#include "world/hybrid_transformations/SyncPositionToTransform.h"

namespace HybridTransformations {

void SyncPositionToTransformSystem::OnCreate() {
    SyncSystemBase::OnCreate();
    GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<SyncPositionToTransform, Position>());
}

void SyncPositionToTransformSystem::OnUpdate() {
    auto& em = GetEntityManager();
    auto tags = em.GetComponentLookup<SyncPositionToTransform>(true);
    auto positions = em.GetComponentLookup<Position>(true);
    ScheduleOverTransforms([=](ECS::Entity e, Engine::Transform& t) {
        Position p;
        if (tags.HasComponent(e) && positions.TryGetComponent(e, p)) t.SetPosition(p.Value);
    });
}

} // namespace HybridTransformations
