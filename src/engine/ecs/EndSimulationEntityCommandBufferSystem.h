#pragma once
// The engine's playback point at the end of the simulation group.
#include "engine/ecs/EntityCommandBufferSystem.h"
#include "engine/ecs/SimulationSystemGroup.h"

namespace ECS {

class EndSimulationEntityCommandBufferSystem : public EntityCommandBufferSystem {
    ECS_SYSTEM(EndSimulationEntityCommandBufferSystem, EntityCommandBufferSystem,
               "ECS.EndSimulationEntityCommandBufferSystem");
    ECS_PLACEMENT(InGroup<SimulationSystemGroup>().Last());
};

} // namespace ECS
