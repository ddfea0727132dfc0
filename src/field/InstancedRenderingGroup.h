#pragma once
// Keeps the instanced plant batches in step and submits their draws.
#include "engine/ecs/ComponentSystemGroup.h"
#include "world/AfterSimulationGroup.h"

namespace Field {

class InstancedRenderingGroup : public ECS::ComponentSystemGroup {
    ECS_SYSTEM(InstancedRenderingGroup, ECS::ComponentSystemGroup, "Field.InstancedRenderingGroup");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>());
};

} // namespace Field
