#pragma once
#include "engine/ecs/ComponentTraits.h"

#include <glm/gtc/quaternion.hpp>

namespace Field {

// How far a plant of a bending kind tips, and the authored rotation it returns to. 24 bytes
struct InclinationData {
    ECS_COMPONENT("Field.InclinationData");
    float MaxAngle = 0.0f; // degrees
    float Bias = 0.0f;
    glm::quat InitialRotation{0.0f, 0.0f, 0.0f, 0.0f}; // (w, x, y, z) all zero until generation fills it
};

} // namespace Field
