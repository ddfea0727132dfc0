/*
 * Finds entities that still have mesh data but no rendering tag, takes them out of the render
 * system and queues the removal of that data.
 */
#include "field/CleanupRemovedRendererSystem.h"

#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/World.h"
#include "field/InstanceRenderSystem.h"
#include "field/components/InstancedMeshData.h"
#include "field/components/Rendering_Tag.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"

namespace Field::Systems {

void CleanupRemovedRendererSystem::OnCreate() {
    _renderSystem = GetWorld().GetOrCreateSystem<InstanceRenderSystem>();
    _ecbSystem = GetWorld().GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
    _cleanupQuery =
        GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<InstancedMeshData>().WithNone<Rendering_Tag>());
}

void CleanupRemovedRendererSystem::OnUpdate() {
    // Waits for the jobs this system depends on before the main thread walks the query.
    Dependency.Complete();
    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    _cleanupQuery.ForEach([&](ECS::Entity entity, const InstancedMeshData& meshData) {
        _renderSystem->Remove(entity, meshData);
        // Recorded rather than done at once, so the entity set does not change while the query is
        // being walked. Remove has already used the mesh data by then.
        ecb.RemoveComponent<InstancedMeshData>(entity);
    });
}

} // namespace Field::Systems
