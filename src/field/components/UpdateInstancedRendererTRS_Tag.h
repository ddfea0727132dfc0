#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Field {

// Tells the instanced renderer that the entity's TRSData changed this frame, so its batch takes
// the new matrix.
struct UpdateInstancedRendererTRS_Tag {
    ECS_COMPONENT("Field.UpdateInstancedRendererTRS_Tag");
};

} // namespace Field
