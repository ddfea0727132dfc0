#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace HybridTransformations {

// Tag: Transform world rotation -> Rotation, before the simulation.
struct SyncRotationToEntity {
    ECS_COMPONENT("HybridTransformations.SyncRotationToEntity");
};

} // namespace HybridTransformations
