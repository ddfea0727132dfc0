#pragma once
// Drops destroyed plants from their batches. A destroyed entity loses
// Rendering_Tag but keeps its cleanup component InstancedMeshData; this system
// takes it out of its batch and then removes that component, which lets the
// entity go when the after-simulation buffer plays back.
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"
#include "field/InstancedRenderingGroup.h"

namespace EntitiesExt {
class AfterSimulationEntityCommandBufferSystem;
}

namespace Field::Systems {

class InstanceRenderSystem;

class CleanupRemovedRendererSystem : public ECS::SystemBase {
    ECS_SYSTEM(CleanupRemovedRendererSystem, ECS::SystemBase, "Field.Systems.CleanupRemovedRendererSystem");
    ECS_PLACEMENT(ECS::InGroup<InstancedRenderingGroup>());

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    InstanceRenderSystem* _renderSystem = nullptr;
    EntitiesExt::AfterSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    ECS::EntityQuery _cleanupQuery;
};

} // namespace Field::Systems
