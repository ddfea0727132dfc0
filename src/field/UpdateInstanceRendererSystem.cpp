#include "field/UpdateInstanceRendererSystem.h"

#include "engine/ecs/EntityCommandBuffer.h"
#include "engine/ecs/World.h"
#include "field/InstanceRenderSystem.h"
#include "field/components/InsertToInstancedRenderer_Tag.h"
#include "field/components/InstancedMeshData.h"
#include "field/components/UpdateInstancedRendererTRS_Tag.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/hybrid_transformations/TRSData.h"

namespace Field::Systems {

using HybridTransformations::TRSData;

void UpdateInstanceRendererSystem::OnCreate() {
    _renderSystem = GetWorld().GetOrCreateSystem<InstanceRenderSystem>();
    _ecbSystem = GetWorld().GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
    _insertQuery = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<InsertToInstancedRenderer_Tag, InstancedMeshData, TRSData>());
    _updateQuery = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<UpdateInstancedRendererTRS_Tag, InstancedMeshData, TRSData>());
    _insertTagged = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<InsertToInstancedRenderer_Tag>());
    _updateTagged = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<UpdateInstancedRendererTRS_Tag>());
}

void UpdateInstanceRendererSystem::OnUpdate() {
    // Bending jobs write TRSData: their matrices must be final before they are copied.
    Dependency.Complete();
    _insertQuery.ForEach([this](ECS::Entity entity, const InstancedMeshData& meshData, const TRSData& trs) {
        _renderSystem->Insert(entity, meshData, trs.Value);
    });
    _unknownReplacements = 0;
    _updateQuery.ForEach([this](ECS::Entity entity, const InstancedMeshData& meshData, const TRSData& trs) {
        if (!_renderSystem->ReplaceTRS(entity, meshData, trs.Value)) ++_unknownReplacements;
    });

    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    _insertTagged.ToEntityArray(_scratch);
    for (ECS::Entity e : _scratch)
        ecb.RemoveComponent<InsertToInstancedRenderer_Tag>(e);
    _updateTagged.ToEntityArray(_scratch);
    for (ECS::Entity e : _scratch)
        ecb.RemoveComponent<UpdateInstancedRendererTRS_Tag>(e);
}

} // namespace Field::Systems
