#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace HybridTransformations {

// Tag: Rotation -> transform world rotation, after the simulation.
struct SyncRotationToTransform {
    ECS_COMPONENT("HybridTransformations.SyncRotationToTransform");
};

} // namespace HybridTransformations
