#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace HybridTransformations {

// Full transform matrix: written by plant bending, read by instanced drawing.
// 64 bytes
struct TRSData {
    ECS_COMPONENT("HybridTransformations.TRSData");
    glm::mat4 Value{1.0f};
};

} // namespace HybridTransformations
