#pragma once
// One hit of a ray or line cast.
#include "engine/physics/ColliderHandle.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine::Physics {

class Collider;
class PhysicsWorld;

struct RaycastHit {
    Collider* Hit = nullptr; // valid until the collider is destroyed: check Handle with World
    ColliderHandle Handle;
    const PhysicsWorld* World = nullptr;
    glm::vec3 Point{0.0f};  // world point; y is the ray's height there
    glm::vec3 Normal{0.0f}; // in the ground plane (y = 0)
    float Distance = 0.0f;  // along the cast, from its origin
};

} // namespace Engine::Physics
