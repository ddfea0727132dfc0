/*
 * Builds the rotation of an oriented 2D box and derives its axes and its enclosing axis-aligned
 * box from it. The constructor computes sine and cosine once, and the other methods reuse the
 * stored matrix.
 */
#include "field/OBB2DData.h"

#include <cmath>

namespace Field {

namespace {

// Dots u with each column, the same product ToLocalPoint uses.
glm::vec2 ThroughRotation(const glm::mat2& m, glm::vec2 u) {
    return {u.x * m[0].x + u.y * m[0].y, u.x * m[1].x + u.y * m[1].y};
}

} // namespace

OBB2DData::OBB2DData(glm::vec2 center, glm::vec2 halfExtents, float rotationDegrees)
    : Center(center), HalfExtents(halfExtents), Rotation(rotationDegrees * Deg2Rad),
      Min(center - halfExtents), Max(center + halfExtents) {
    // Negated because the matrix takes world directions back into the box's frame.
    const double angle = -static_cast<double>(Rotation);
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    ToLocalRotation[0] = glm::vec2{c, s};
    ToLocalRotation[1] = glm::vec2{-s, c};
}

OBB2DData OBB2DData::CreateWithRadians(glm::vec2 center, glm::vec2 halfExtents, float radians) {
    return OBB2DData(center, halfExtents, radians * Rad2Deg);
}

AABB2D OBB2DData::ToEncapsulatedAABB() const {
    // |cos r| and |sin r| equal |cos -r| and |sin -r|, already held (rounded once) in the matrix.
    const float ac = std::fabs(ToLocalRotation[0].x);
    const float as = std::fabs(ToLocalRotation[0].y);
    const float hx = HalfExtents.x;
    const float hy = HalfExtents.y;
    // At 90 degrees the cosine is about 0 and the sine 1, so half extents (2, 1) become about (1,
    // 2).
    return AABB2D{Center, glm::vec2{hx * ac + hy * as, hy * ac + hx * as}};
}

glm::vec2 OBB2DData::AxisX() const {
    return ThroughRotation(ToLocalRotation, NormalizeSafe({HalfExtents.x, 0.0f}));
}

glm::vec2 OBB2DData::AxisY() const {
    return ThroughRotation(ToLocalRotation, NormalizeSafe({0.0f, HalfExtents.y}));
}

} // namespace Field
