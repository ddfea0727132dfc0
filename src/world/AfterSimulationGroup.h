#pragma once
// Everything after the simulation's own systems: boosters, the update dispatch,
// drawing, harvest processing, copies back to scene objects, the last playback.
#include "engine/ecs/ComponentSystemGroup.h"
#include "engine/ecs/EndSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/SimulationSystemGroup.h"

namespace EntitiesExt {

class AfterSimulationGroup : public ECS::ComponentSystemGroup {
    ECS_SYSTEM(AfterSimulationGroup, ECS::ComponentSystemGroup, "EntitiesExt.AfterSimulationGroup");
    ECS_PLACEMENT(ECS::InGroup<ECS::SimulationSystemGroup>()
                      .Last()
                      .After<ECS::EndSimulationEntityCommandBufferSystem>());
};

} // namespace EntitiesExt
