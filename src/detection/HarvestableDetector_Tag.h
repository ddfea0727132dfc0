#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Detection::Components {

// Marks a detector whose shapes look for plants and sheaves (a reel, a gathering area, an inclinator).
struct HarvestableDetector_Tag {
    ECS_COMPONENT("Detection.Components.HarvestableDetector_Tag");
};

} // namespace Detection::Components
