/*
 * Stores a box as a centre and half sizes and works out its corners on demand, while both tests
 * count the faces as inside.
 */
#pragma once
// An axis-aligned box in the world (3-D), as colliders report their extent.
#include <glm/vec3.hpp>

namespace Engine::Physics {

// 24 bytes.
struct Bounds {
    glm::vec3 Center{0.0f};
    glm::vec3 Extents{0.0f}; // half the size

    glm::vec3 Min() const { return Center - Extents; }
    glm::vec3 Max() const { return Center + Extents; }
    glm::vec3 Size() const { return Extents * 2.0f; }
    bool Contains(const glm::vec3& p) const;
    bool Intersects(const Bounds& other) const;
    // Corners (0, 0, 0) and (2, 4, 6) give centre and extents (1, 2, 3). Pass min no greater than
    // max on each axis: a negative extent makes Contains reject every point.
    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
    }
};

inline bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

inline bool Bounds::Intersects(const Bounds& o) const {
    const glm::vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
}

} // namespace Engine::Physics
