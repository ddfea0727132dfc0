#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/glm.hpp>

namespace HybridTransformations {

// World position.
// 12 bytes
struct Position {
    ECS_COMPONENT("HybridTransformations.Position");
    glm::vec3 Value{0.0f};

    // The ground-plane point (x, z).
    glm::vec2 To2D() const { return {Value.x, Value.z}; }
};

} // namespace HybridTransformations
