#pragma once
// The engine's playback point at the start of the simulation group.
#include "engine/ecs/EntityCommandBufferSystem.h"
#include "engine/ecs/SimulationSystemGroup.h"

namespace ECS {

class BeginSimulationEntityCommandBufferSystem : public EntityCommandBufferSystem {
    ECS_SYSTEM(BeginSimulationEntityCommandBufferSystem, EntityCommandBufferSystem,
               "ECS.BeginSimulationEntityCommandBufferSystem");
    ECS_PLACEMENT(InGroup<SimulationSystemGroup>().First());
};

} // namespace ECS
