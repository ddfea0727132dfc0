#include "engine/render/Frustum.h"

#include <glm/geometric.hpp>

namespace Engine {

Frustum Frustum::FromViewProjection(const glm::mat4& m) {
    // Each plane is a sum or difference of the clip matrix's rows (Gribb and
    // Hartmann). glm is column-major: row i is (m[0][i], m[1][i], m[2][i], m[3][i]).
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Frustum f;
    f._planes[0] = r3 + r0; // left
    f._planes[1] = r3 - r0; // right
    f._planes[2] = r3 + r1; // bottom
    f._planes[3] = r3 - r1; // top
    f._planes[4] = r3 + r2; // near (OpenGL clip depth -w..w)
    f._planes[5] = r3 - r2; // far
    for (auto& p : f._planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

float Frustum::Distance(int plane, const glm::vec3& point) const {
    const glm::vec4& p = _planes[plane];
    return p.x * point.x + p.y * point.y + p.z * point.z + p.w;
}

bool Frustum::Intersects(const BoundingSphere& sphere) const {
    for (int i = 0; i < 6; ++i) {
        if (Distance(i, sphere.Center) < -sphere.Radius) return false;
    }
    return true;
}

} // namespace Engine
