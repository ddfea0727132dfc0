#pragma once
// Base of the rectangular areas things spawn in (the boosters' spawn areas): the object's world
// position is the centre, its local scale x and z the full size on the ground.
#include "engine/scene/Behaviour.h"
#include "field/AABB2D.h"

#include <glm/vec4.hpp>

namespace Field {

class SpawningBounds : public Engine::Behaviour {
public:
    // Editor drawing of the area.
    glm::vec4 _gizmosColor{0.0f, 0.0f, 1.0f, 1.0f};

    // Centre (world x, world z), half extents (local scale x / 2, local scale z / 2).
    AABB2D Bounds() const;

protected:
    SpawningBounds() = default;
};

} // namespace Field
