#pragma once
// Work that must see this frame's positions before anything simulates: the
// begin-frame playback, the spatial lookups, the copies of scene-object
// transforms into entities and the detectors.
#include "engine/ecs/ComponentSystemGroup.h"
#include "engine/ecs/SimulationSystemGroup.h"

namespace EntitiesExt {

class BeforeSimulationGroup : public ECS::ComponentSystemGroup {
    ECS_SYSTEM(BeforeSimulationGroup, ECS::ComponentSystemGroup, "EntitiesExt.BeforeSimulationGroup");
    ECS_PLACEMENT(ECS::InGroup<ECS::SimulationSystemGroup>().First());
};

} // namespace EntitiesExt
