#pragma once
#include "engine/ecs/ComponentTraits.h"
#include "engine/ecs/Entity.h"

namespace Detection::Components {

// The harvester a collector works for: what its detector hits is harvested for that entity. 8 bytes
struct HarvesterReference {
    ECS_COMPONENT("Detection.Components.HarvesterReference");
    ECS::Entity Value;
};

} // namespace Detection::Components
