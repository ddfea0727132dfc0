#pragma once
// Axis-aligned box in the ground plane; a 2-D point (x, y) stands for the world point (x, z).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace Field {

// 16 bytes
struct AABB2D {
    glm::vec2 Center{0.0f};
    glm::vec2 Extents{0.0f}; // half sizes

    glm::vec2 Min() const { return Center - Extents; }
    glm::vec2 Max() const { return Center + Extents; }
    glm::vec2 Size() const { return 2.0f * Extents; }
    // World point on the ground plane under the centre.
    glm::vec3 CenterAs3D() const { return {Center.x, 0.0f, Center.y}; }

    // Inside or on an edge.
    bool Contains(glm::vec2 point) const {
        const glm::vec2 lo = Min();
        const glm::vec2 hi = Max();
        return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
    }
    // All four corners of the other box are contained.
    bool Contains(const AABB2D& box) const {
        const glm::vec2 lo = box.Min();
        const glm::vec2 hi = box.Max();
        return Contains(lo) && Contains(hi) && Contains(glm::vec2{lo.x, hi.y}) &&
               Contains(glm::vec2{hi.x, lo.y});
    }
    // Strict: boxes that only touch do not intersect.
    bool Intersects(const AABB2D& box) const {
        const glm::vec2 d = Center - box.Center;
        const glm::vec2 e = Extents + box.Extents;
        return std::fabs(d.x) < e.x && std::fabs(d.y) < e.y;
    }
    // Grows the box to include the point; a NaN coordinate leaves its side unchanged.
    void Encapsulate(glm::vec2 point) {
        glm::vec2 lo = Min();
        glm::vec2 hi = Max();
        if (point.x < lo.x) lo.x = point.x;
        if (point.y < lo.y) lo.y = point.y;
        if (point.x > hi.x) hi.x = point.x;
        if (point.y > hi.y) hi.y = point.y;
        SetMinMax(lo, hi);
    }
    void SetMinMax(glm::vec2 min, glm::vec2 max) {
        Extents = (max - min) * 0.5f;
        Center = min + Extents;
    }

    static AABB2D FromMinMax(glm::vec2 min, glm::vec2 max) {
        AABB2D box;
        box.SetMinMax(min, max);
        return box;
    }

    bool operator==(const AABB2D&) const = default;
};

} // namespace Field
