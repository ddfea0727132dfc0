/*
 * Describes a circle for the physics world and an upright box around its cylinder; both use the
 * same scaled radius, so they agree in the ground plane.
 */
#include "engine/physics/CircleCollider.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine::Physics {

void CircleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

// A circle cannot stretch into an ellipse, so the larger ground axis wins: scale (2, 5, -3) gives
// 3.
static float GroundScale(const glm::vec3& scale) {
    return std::max(std::abs(scale.x), std::abs(scale.z));
}

Collider::Shape CircleCollider::Describe(const glm::vec3& scale) const {
    Shape s;
    s.IsCircle = true;
    s.Offset = {Center().x * scale.x, Center().z * scale.z};
    s.Radius = std::abs(_radius) * GroundScale(scale);
    return s;
}

Bounds CircleCollider::GetBounds() const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.LossyScale();
    const float r = std::abs(_radius) * GroundScale(scale);
    Bounds b;
    b.Center = t.Position() + t.Rotation() * (Center() * scale);
    // The height takes only the y scale.
    b.Extents = glm::vec3(r, std::abs(_height * scale.y) * 0.5f, r);
    return b;
}

} // namespace Engine::Physics
