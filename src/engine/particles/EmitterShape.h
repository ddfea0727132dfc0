#pragma once
// Where an emitter's particles start and which way they fly: from a point
// (straight up), a sphere (outwards, from inside it), a cone (around +y, from a
// disc of Radius, within Angle degrees), a box (up, from anywhere inside it) or
// the surface of a mesh (along each face's normal, faces picked by area). The
// shape has a pose of its own within its system, which shape emission moves.
#include "engine/particles/ParticleRandom.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace Engine {
struct MeshData;
}

namespace Engine::Particles {

enum class ShapeKind : std::uint8_t { Point, Sphere, Cone, Box, Mesh };

class EmitterShape {
public:
    ShapeKind Kind = ShapeKind::Point;
    float Radius = 0.5f;      // sphere, cone base
    float Angle = 25.0f;      // cone half-angle, degrees
    glm::vec3 BoxSize{1.0f};  // box, full size
    glm::vec3 Position{0.0f}; // the shape's pose within its system
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Emits from the surface of mesh (kept by reference; it must outlive the shape
    // or be replaced). A mesh without triangles emits from the shape's centre.
    void SetMesh(const MeshData* mesh);
    const MeshData* Mesh() const { return _mesh; }

    // A start point and a unit direction in system space.
    void Sample(RandomStream& random, glm::vec3& position, glm::vec3& direction) const;

private:
    void SampleMesh(RandomStream& random, glm::vec3& position, glm::vec3& direction) const;

    const MeshData* _mesh = nullptr;
    std::vector<float> _cumulativeArea; // per triangle, for picking faces by area
};

} // namespace Engine::Particles
