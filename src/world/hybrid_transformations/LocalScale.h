#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace HybridTransformations {

// Local scale to apply to the transform.
// 12 bytes
struct LocalScale {
    ECS_COMPONENT("HybridTransformations.LocalScale");
    glm::vec3 Value{1.0f};
};

} // namespace HybridTransformations
