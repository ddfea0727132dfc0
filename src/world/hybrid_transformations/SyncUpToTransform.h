#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace HybridTransformations {

// Tag: UpDirection -> transform world rotation (look rotation), after the simulation.
struct SyncUpToTransform {
    ECS_COMPONENT("HybridTransformations.SyncUpToTransform");
};

} // namespace HybridTransformations
