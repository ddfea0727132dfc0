#pragma once
// On detector entities whose contacts may collect pick-ups: a harvester's head
// box, a companion's circle. The detector's HarvesterReference names the collector.
#include "engine/ecs/ComponentTraits.h"

namespace Boosters::Components {

struct BoosterUser {
    ECS_COMPONENT("Boosters.Components.BoosterUser");
};

} // namespace Boosters::Components
