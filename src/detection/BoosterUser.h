#pragma once
// On detector entities whose contacts may collect booster pick-ups: a
// harvester's head box, a companion's circle. The detector's
// HarvesterReference names the collecting harvester. Declared here, below the
// harvesters and boosters folders, so both can tag their detectors.
#include "engine/ecs/ComponentTraits.h"

namespace Detection::Components {

struct BoosterUser {
    ECS_COMPONENT("Boosters.Components.BoosterUser");
};

} // namespace Detection::Components
