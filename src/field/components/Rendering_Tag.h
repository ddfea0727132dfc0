#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace Field {

// Carried by every drawn entity; a destroyed plant loses it while keeping its
// InstancedMeshData, which is how the renderer tells it must drop the instance.
struct Rendering_Tag {
    ECS_COMPONENT("Field.Rendering_Tag");
};

} // namespace Field
