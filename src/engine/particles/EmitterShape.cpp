/*
 * Picks random start points and directions for particles. Sample works in the shape's own space
 * according to Kind, then applies the shape's pose to the result. For meshes it relies on SetMesh
 * having built a running total of triangle areas, which SampleMesh searches; the table is not
 * rebuilt when the mesh changes, so SetMesh must be called again.
 */
#include "engine/particles/EmitterShape.h"

#include "engine/render/MeshData.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace Engine::Particles {

namespace {

constexpr float TwoPi = 6.28318530718f;

// Even over the sphere, because bands of equal height have equal area: z and the angle are
// uniform, and z = 0.6 gives a ring of radius 0.8.
glm::vec3 UnitVector(RandomStream& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, TwoPi);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
}

} // namespace

void EmitterShape::SetMesh(const MeshData* mesh) {
    _mesh = mesh;
    _cumulativeArea.clear();
    if (!mesh) return;
    float total = 0.0f;
    const auto& v = mesh->Vertices;
    // An incomplete last triple is skipped. Triangles without area still get an entry, so a table
    // index is also a triangle number.
    for (std::size_t i = 0; i + 2 < mesh->Indices.size(); i += 3) {
        const glm::vec3& a = v[mesh->Indices[i]].Position;
        const glm::vec3& b = v[mesh->Indices[i + 1]].Position;
        const glm::vec3& c = v[mesh->Indices[i + 2]].Position;
        total += 0.5f * glm::length(glm::cross(b - a, c - a));
        _cumulativeArea.push_back(total);
    }
}

void EmitterShape::SampleMesh(RandomStream& random, glm::vec3& position, glm::vec3& direction) const {
    if (_cumulativeArea.empty() || _cumulativeArea.back() <= 0.0f) {
        position = glm::vec3(0.0f);
        direction = {0.0f, 1.0f, 0.0f};
        return;
    }
    const float pick = random.Value01() * _cumulativeArea.back();
    // Areas 1 and 3 give the table 1, 4: a pick of 0.5 takes the first face, 2 the second. The min
    // covers a pick that equals the total.
    const auto it = std::upper_bound(_cumulativeArea.begin(), _cumulativeArea.end(), pick);
    const std::size_t tri = std::min<std::size_t>(static_cast<std::size_t>(it - _cumulativeArea.begin()),
                                                  _cumulativeArea.size() - 1);
    const auto& v = _mesh->Vertices;
    const glm::vec3& a = v[_mesh->Indices[tri * 3]].Position;
    const glm::vec3& b = v[_mesh->Indices[tri * 3 + 1]].Position;
    const glm::vec3& c = v[_mesh->Indices[tri * 3 + 2]].Position;
    float u = random.Value01(), w = random.Value01();
    // Points past the diagonal belong to the other half of the parallelogram and are folded back:
    // (0.8, 0.6) becomes (0.2, 0.4).
    if (u + w > 1.0f) {
        u = 1.0f - u;
        w = 1.0f - w;
    }
    position = a + (b - a) * u + (c - a) * w;
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    direction = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
}

void EmitterShape::Sample(RandomStream& random, glm::vec3& position, glm::vec3& direction) const {
    switch (Kind) {
    case ShapeKind::Point:
        position = glm::vec3(0.0f);
        direction = {0.0f, 1.0f, 0.0f};
        break;
    case ShapeKind::Sphere: {
        direction = UnitVector(random);
        // Volume grows with the cube of the radius, so the cube root keeps the centre from
        // crowding: 0.125 lands at half the radius.
        position = direction * (Radius * std::cbrt(random.Value01()));
        break;
    }
    case ShapeKind::Cone: {
        const float a = random.Range(0.0f, TwoPi);
        // The square root does the same for the disc's area: 0.25 lands halfway out.
        const float r = std::sqrt(random.Value01());
        const glm::vec3 radial{std::cos(a) * r, 0.0f, std::sin(a) * r};
        position = radial * Radius;
        // Particles from the rim lean out by the full angle, those from the centre go straight up.
        const float tilt = glm::radians(std::clamp(Angle, 0.0f, 89.0f));
        // radial has length r, so the lean has slope r * tan(tilt). The clamp to 89 keeps the
        // tangent finite.
        direction = glm::normalize(glm::vec3(0.0f, 1.0f, 0.0f) + radial * std::tan(tilt));
        break;
    }
    case ShapeKind::Box:
        position = {random.Range(-0.5f, 0.5f) * BoxSize.x, random.Range(-0.5f, 0.5f) * BoxSize.y,
                    random.Range(-0.5f, 0.5f) * BoxSize.z};
        direction = {0.0f, 1.0f, 0.0f};
        break;
    case ShapeKind::Mesh:
        SampleMesh(random, position, direction);
        break;
    }
    position = Position + Rotation * position;
    direction = Rotation * direction;
}

} // namespace Engine::Particles
