#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Field {

// Marks a harvestable that moves (a dropped sheaf): it is indexed by the dynamic
// lookup every frame instead of the static one. No plant carries it.
struct Dynamic_Tag {
    ECS_COMPONENT("Field.Dynamic_Tag");
};

} // namespace Field
