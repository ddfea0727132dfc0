/*
 * A one-field component that holds an entity's orientation as a quaternion.
 */
#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace HybridTransformations {

// World rotation.
// 16 bytes
struct Rotation {
    ECS_COMPONENT("HybridTransformations.Rotation");
    // The w part comes first in this constructor, so the default is the identity rotation.
    glm::quat Value{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace HybridTransformations
