#pragma once
// Producer buffers played back at the very end of the after-simulation group,
// in the same frame (collected plants are destroyed here).
#include "engine/ecs/EntityCommandBufferSystem.h"
#include "world/AfterSimulationGroup.h"

namespace EntitiesExt {

class AfterSimulationEntityCommandBufferSystem : public ECS::EntityCommandBufferSystem {
    ECS_SYSTEM(AfterSimulationEntityCommandBufferSystem, ECS::EntityCommandBufferSystem,
               "EntitiesExt.AfterSimulationEntityCommandBufferSystem");
    ECS_PLACEMENT(ECS::InGroup<AfterSimulationGroup>().Last());
};

} // namespace EntitiesExt
