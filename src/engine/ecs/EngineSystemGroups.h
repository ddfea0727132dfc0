#pragma once
// The engine's other standard groups. A world built by hand may leave them out;
// systems that target a group the world lacks are simply not placed.
#include "engine/ecs/ComponentSystemGroup.h"
#include "engine/ecs/SimulationSystemGroup.h"

namespace ECS {

class EndSimulationEntityCommandBufferSystem;

// Root-level group for work before the simulation (created on request only).
class InitializationSystemGroup : public ComponentSystemGroup {
    ECS_SYSTEM(InitializationSystemGroup, ComponentSystemGroup, "ECS.InitializationSystemGroup");
};

// Root-level group for work after the simulation, before drawing.
class PresentationSystemGroup : public ComponentSystemGroup {
    ECS_SYSTEM(PresentationSystemGroup, ComponentSystemGroup, "ECS.PresentationSystemGroup");
};

// Runs its members at the start of the simulation group.
class FixedStepSimulationSystemGroup : public ComponentSystemGroup {
    ECS_SYSTEM(FixedStepSimulationSystemGroup, ComponentSystemGroup, "ECS.FixedStepSimulationSystemGroup");
    ECS_PLACEMENT(InGroup<SimulationSystemGroup>().First());
};

// Transform hierarchy work inside the simulation group.
class TransformSystemGroup : public ComponentSystemGroup {
    ECS_SYSTEM(TransformSystemGroup, ComponentSystemGroup, "ECS.TransformSystemGroup");
    ECS_PLACEMENT(InGroup<SimulationSystemGroup>());
};

// Late simulation work, just before the end-of-simulation playback.
class LateSimulationSystemGroup : public ComponentSystemGroup {
    ECS_SYSTEM(LateSimulationSystemGroup, ComponentSystemGroup, "ECS.LateSimulationSystemGroup");
    ECS_PLACEMENT(InGroup<SimulationSystemGroup>().Last().Before<EndSimulationEntityCommandBufferSystem>());
};

} // namespace ECS
