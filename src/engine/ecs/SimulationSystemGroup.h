#pragma once
// The root group of a world's per-frame simulation; World::Update runs it.
#include "engine/ecs/ComponentSystemGroup.h"

namespace ECS {

class SimulationSystemGroup : public ComponentSystemGroup {
    ECS_SYSTEM(SimulationSystemGroup, ComponentSystemGroup, "ECS.SimulationSystemGroup");
};

} // namespace ECS
