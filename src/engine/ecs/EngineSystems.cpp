/*
 * Hands the engine's six system groups and two command-buffer systems to the given registry, one
 * Register call per type, so that callers need only the small header and not the headers of the
 * systems themselves.
 */
#include "engine/ecs/EngineSystems.h"

#include "engine/ecs/BeginSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/EndSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/EngineSystemGroups.h"
#include "engine/ecs/SimulationSystemGroup.h"
#include "engine/ecs/SystemTypeRegistry.h"

namespace ECS {

void RegisterEngineSystemTypes(SystemTypeRegistry& registry) {
    registry.Register<InitializationSystemGroup>();
    registry.Register<SimulationSystemGroup>();
    registry.Register<PresentationSystemGroup>();
    registry.Register<FixedStepSimulationSystemGroup>();
    registry.Register<TransformSystemGroup>();
    registry.Register<LateSimulationSystemGroup>();
    registry.Register<BeginSimulationEntityCommandBufferSystem>();
    registry.Register<EndSimulationEntityCommandBufferSystem>();
}

} // namespace ECS
