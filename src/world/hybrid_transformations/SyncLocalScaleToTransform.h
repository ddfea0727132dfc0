#pragma once
#include "engine/ecs/ComponentTraits.h"

namespace HybridTransformations {

// Tag: LocalScale -> transform local scale, after the simulation.
struct SyncLocalScaleToTransform {
    ECS_COMPONENT("HybridTransformations.SyncLocalScaleToTransform");
};

} // namespace HybridTransformations
