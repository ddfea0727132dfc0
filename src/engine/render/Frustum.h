#pragma once
// The six planes of a camera's view volume, for sphere visibility tests that
// run the same with or without a window.
#include "engine/render/BoundingSphere.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace Engine {

class Frustum {
public:
    // Planes of the volume seen through viewProjection (clip = M * world), with
    // normals pointing inwards and normalised so distances are in world units.
    static Frustum FromViewProjection(const glm::mat4& viewProjection);

    // True when any part of the sphere lies inside (or touches) the volume.
    bool Intersects(const BoundingSphere& sphere) const;
    // Signed distance of a point to plane i (0 left, 1 right, 2 bottom, 3 top, 4 near, 5 far).
    float Distance(int plane, const glm::vec3& point) const;

private:
    glm::vec4 _planes[6]{};
};

} // namespace Engine
