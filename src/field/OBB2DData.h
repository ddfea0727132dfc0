#pragma once
// Oriented box in the ground plane. The box's own frame is centred on Center; a world point p
// maps into it by ToLocalPoint, so the world corners are Center + rot(-Rotation)(+-HalfExtents):
// a positive yaw turns the box's +y (world +z) toward +x, like the transform it was taken from.
#include "field/AABB2D.h"

#include <glm/mat2x2.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>

namespace Field {

// Divides by the length unless the vector is too short to normalise (squared length at most the
// smallest normal float), then gives the zero vector.
inline glm::vec2 NormalizeSafe(glm::vec2 v) {
    const float lengthSq = v.x * v.x + v.y * v.y;
    if (lengthSq > 1.1754944e-38f) return v / std::sqrt(lengthSq);
    return glm::vec2{0.0f};
}

// 52 bytes
struct OBB2DData {
    glm::vec2 Center{0.0f};
    glm::vec2 HalfExtents{0.0f};
    float Rotation = 0.0f;           // yaw in radians
    glm::mat2 ToLocalRotation{1.0f}; // columns (cos -r, sin -r), (-sin -r, cos -r)
    glm::vec2 Min{0.0f};             // Center - HalfExtents, in the box's own frame
    glm::vec2 Max{0.0f};             // Center + HalfExtents, in the box's own frame

    // The float nearest pi/180 and 180/pi: degrees and radians convert through these exactly.
    static constexpr float Deg2Rad = 0.017453292f;
    static constexpr float Rad2Deg = 57.29578f;

    OBB2DData() = default;
    // Rotation in degrees (a transform's yaw); sine and cosine are taken in double precision.
    OBB2DData(glm::vec2 center, glm::vec2 halfExtents, float rotationDegrees);
    static OBB2DData CreateWithRadians(glm::vec2 center, glm::vec2 halfExtents, float radians);

    // World point into the box's own frame (still centred on Center).
    glm::vec2 ToLocalPoint(glm::vec2 point) const {
        const glm::vec2 d = point - Center;
        const glm::vec2& c0 = ToLocalRotation[0];
        const glm::vec2& c1 = ToLocalRotation[1];
        return Center + glm::vec2{d.x * c0.x + d.y * c0.y, d.x * c1.x + d.y * c1.y};
    }
    // Squared distance from the point to the box; zero inside and on the edges.
    float SqrDistToPoint(glm::vec2 point) const {
        const glm::vec2 q = ToLocalPoint(point);
        glm::vec2 c = q;
        if (c.x < Min.x) c.x = Min.x;
        if (c.y < Min.y) c.y = Min.y;
        if (c.x > Max.x) c.x = Max.x;
        if (c.y > Max.y) c.y = Max.y;
        const glm::vec2 d = c - q;
        return d.x * d.x + d.y * d.y;
    }
    // The axis-aligned box that encloses the oriented one.
    AABB2D ToEncapsulatedAABB() const;
    glm::vec3 CenterAs3D() const { return {Center.x, 0.0f, Center.y}; }

    // The box's two axes taken through ToLocalRotation: (cos r, sin r) and (-sin r, cos r) for
    // positive half extents, the zero vector for a zero half extent.
    glm::vec2 AxisX() const;
    glm::vec2 AxisY() const;
};

} // namespace Field
