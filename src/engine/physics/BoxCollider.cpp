/*
 * Turns a box's size, centre and world scale into a 2-D shape for the physics world and into
 * upright world bounds. The shape stays in body space without yaw, while the bounds apply the
 * object's current pose.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/scene/Transform.h"

#include <cmath>
#include <glm/trigonometric.hpp>

namespace Engine::Physics {

void BoxCollider::SetSize(const glm::vec3& size) {
    _size = size;
    ShapeChanged();
}

Collider::Shape BoxCollider::Describe(const glm::vec3& scale) const {
    Shape s;
    s.Offset = {Center().x * scale.x, Center().z * scale.z};
    // The absolute value keeps half sizes positive under a mirrored scale.
    s.HalfSize = {std::abs(_size.x * scale.x) * 0.5f, std::abs(_size.z * scale.z) * 0.5f};
    return s;
}

Bounds BoxCollider::GetBounds() const {
    const Transform& t = GetTransform();
    const glm::vec3 scale = t.LossyScale();
    const glm::vec3 half = glm::abs(_size * scale) * 0.5f;
    // Colliders stand upright: only the yaw turns the box in the ground plane.
    const float yaw = glm::radians(t.Yaw());
    // Half sizes 2 by 1 turned 90 degrees give c = 0 and s = 1, so 1 by 2.
    const float c = std::abs(std::cos(yaw)), s = std::abs(std::sin(yaw));
    Bounds b;
    b.Center = t.Position() + t.Rotation() * (Center() * scale);
    b.Extents = glm::vec3(c * half.x + s * half.z, half.y, s * half.x + c * half.z);
    return b;
}

} // namespace Engine::Physics
