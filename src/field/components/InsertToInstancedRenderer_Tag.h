#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Field {

// Asks the instanced renderer to take this entity into its batches (removed once it has).
struct InsertToInstancedRenderer_Tag {
    ECS_COMPONENT("Field.InsertToInstancedRenderer_Tag");
};

} // namespace Field
