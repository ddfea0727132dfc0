#pragma once
// Axis-aligned box in the world, given by its centre and full size (the world bounds of a collider).
#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <span>

namespace Field {

// 24 bytes
struct Box3D {
    glm::vec3 Center{0.0f};
    glm::vec3 Size{0.0f};

    glm::vec3 Extents() const { return Size * 0.5f; }
    glm::vec3 Min() const { return Center - Extents(); }
    glm::vec3 Max() const { return Center + Extents(); }

    // The box around all the given boxes; all zero for none.
    static Box3D Enclosing(std::span<const Box3D> boxes) {
        if (boxes.empty()) return Box3D{};
        glm::vec3 lo = boxes.front().Min(), hi = boxes.front().Max();
        for (const Box3D& b : boxes) {
            lo = glm::min(lo, b.Min());
            hi = glm::max(hi, b.Max());
        }
        return Box3D{(lo + hi) * 0.5f, hi - lo};
    }

    bool operator==(const Box3D&) const = default;
};

} // namespace Field
