#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/glm.hpp>

namespace HybridTransformations {

// Ground-plane position (world x, z) used by 2-D detection.
// 8 bytes
struct Position2D {
    ECS_COMPONENT("HybridTransformations.Position2D");
    glm::vec2 Value{0.0f};

    Position2D() = default;
    Position2D(float x, float y) : Value(x, y) {}
    explicit Position2D(glm::vec2 v) : Value(v) {}
    // From a world point: takes x and z.
    explicit Position2D(const glm::vec3& world) : Value(world.x, world.z) {}
};

} // namespace HybridTransformations
