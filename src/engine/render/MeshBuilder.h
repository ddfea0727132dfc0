#pragma once
// Builds triangle meshes from simple solids. Every face is wound clockwise
// when seen from outside, the engine's front-face rule. Solids are appended to
// the sub-mesh chosen with BeginSubMesh, transformed by the given matrix.
#include "engine/render/MeshData.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace Engine {

class MeshBuilder {
public:
    // Starts collecting triangles for sub-mesh `index`; sub-meshes are laid out in index order at Build().
    void BeginSubMesh(int index);

    // Box centred on the origin with the given full size.
    void AddBox(const glm::mat4& transform, const glm::vec3& size, const glm::vec4& tint);
    // Cylinder around +y, centred on the origin, `segments` sides, optionally capped.
    void AddCylinder(const glm::mat4& transform, float radius, float height, int segments, bool capped,
                     const glm::vec4& tint);
    // Cone around +y with its base on y = 0 and its tip at y = height.
    void AddCone(const glm::mat4& transform, float radius, float height, int segments, bool capped,
                 const glm::vec4& tint);
    // Quad in the xy plane centred on the origin, facing -z (towards a camera looking along +z).
    void AddQuad(const glm::mat4& transform, const glm::vec2& size, const glm::vec4& tint);

    // The collected geometry, one sub-mesh per index up to the highest used (unused ones empty).
    MeshData Build() const;

private:
    struct Corner {
        glm::vec3 Position;
        glm::vec3 Normal;
        glm::vec2 Uv;
    };
    // Adds a triangle with the given outward normal direction, fixing the winding if needed.
    void Triangle(const glm::mat4& m, const Corner& a, const Corner& b, const Corner& c,
                  const glm::vec3& outward, const glm::vec4& tint);
    std::vector<std::vector<Vertex>> _triangles; // per sub-mesh, three vertices per triangle
    int _current = 0;
};

} // namespace Engine
