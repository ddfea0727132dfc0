#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace HybridTransformations {

// Desired up direction of the transform (written back by SyncUpToTransformSystem).
// 12 bytes
struct UpDirection {
    ECS_COMPONENT("HybridTransformations.UpDirection");
    glm::vec3 Value{0.0f, 1.0f, 0.0f};
};

} // namespace HybridTransformations
