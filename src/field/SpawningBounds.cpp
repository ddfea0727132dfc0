/*
 * Builds a ground rectangle from the transform, ignoring rotation: scale x 6 gives half extent 3.
 */
#include "field/SpawningBounds.h"

#include "engine/scene/Transform.h"

namespace Field {

AABB2D SpawningBounds::Bounds() const {
    const Engine::Transform& t = GetTransform();
    const glm::vec3 p = t.Position();
    const glm::vec3& s = t.LocalScale();
    return AABB2D{{p.x, p.z}, {s.x * 0.5f, s.z * 0.5f}};
}

} // namespace Field
