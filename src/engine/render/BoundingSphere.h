#pragma once
#include <glm/vec3.hpp>

namespace Engine {

// A sphere in world space, the unit of visibility tests. 16 bytes.
struct BoundingSphere {
    glm::vec3 Center{0.0f};
    float Radius = 0.0f;
};

} // namespace Engine
