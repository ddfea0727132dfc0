#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace HybridTransformations {

// Added to the transform's position when it is copied into Position.
// 12 bytes
struct SyncPositionOffset {
    ECS_COMPONENT("HybridTransformations.SyncPositionOffset");
    glm::vec3 Value{0.0f};
};

} // namespace HybridTransformations
