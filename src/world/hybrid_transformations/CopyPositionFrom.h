#pragma once
#include "engine/ecs/ComponentTraits.h"
#include "engine/ecs/Entity.h"

#include <glm/glm.hpp>

namespace HybridTransformations {

// Makes this entity's Position follow the source entity's Position.
// FrameValue holds the source's position read this frame.
// 20 bytes
struct CopyPositionFrom {
    ECS_COMPONENT("HybridTransformations.CopyPositionFrom");
    ECS::Entity Value{};
    glm::vec3 FrameValue{0.0f};

    CopyPositionFrom() = default;
    explicit CopyPositionFrom(ECS::Entity source) : Value(source) {}
};

} // namespace HybridTransformations
