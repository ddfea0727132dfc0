/*
 * Turns simple solids into triangle lists, one list per sub-mesh, and joins them into a single
 * mesh. Each solid computes its corners in local space and hands them to Triangle, which
 * transforms them, corrects the winding and appends to the current list. The solids therefore need
 * not care about corner order, only about passing a correct outward direction. Build then lays the
 * lists out one after another.
 */
#include "engine/render/MeshBuilder.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Maps 0..1 to 0..255 with rounding, so 0.5 becomes 128. The clamp comes first because a value
// above 1 would not fit the byte.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

// The list only grows, so returning to a lower index appends to what that sub-mesh already holds.
// Index 2 on a new builder creates lists 0, 1 and 2; a negative index is taken as 0.
void MeshBuilder::BeginSubMesh(int index) {
    _current = std::max(0, index);
    if (static_cast<int>(_triangles.size()) <= _current) _triangles.resize(_current + 1);
}

void MeshBuilder::Triangle(const glm::mat4& m, const Corner& a, const Corner& b, const Corner& c,
                           const glm::vec3& outward, const glm::vec4& tint) {
    // Allows solids to be added without a BeginSubMesh call; they land in sub-mesh 0.
    if (_triangles.empty()) _triangles.resize(1);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1)
    // the normal (1, 1, 0) turns towards (0.5, 1, 0). The matrix must be invertible, so no axis
    // may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    Corner corners[3] = {a, b, c};
    Vertex out[3];
    for (int i = 0; i < 3; ++i) {
        out[i].Position = glm::vec3(m * glm::vec4(corners[i].Position, 1.0f));
        out[i].Normal = glm::normalize(normalMatrix * corners[i].Normal);
        out[i].Uv = corners[i].Uv;
        out[i].Tint[0] = Byte(tint.r);
        out[i].Tint[1] = Byte(tint.g);
        out[i].Tint[2] = Byte(tint.b);
        out[i].Tint[3] = Byte(tint.a);
    }
    // Clockwise seen from outside means cross(b - a, c - a) points outwards; a
    // mirroring transform flips that, so test after transforming.
    const glm::vec3 worldOut = normalMatrix * outward;
    const glm::vec3 n = glm::cross(out[1].Position - out[0].Position, out[2].Position - out[0].Position);
    // Swapping whole vertices keeps each normal and texture coordinate with its position.
    if (glm::dot(n, worldOut) < 0.0f) std::swap(out[1], out[2]);
    auto& list = _triangles[_current];
    list.insert(list.end(), out, out + 3);
}

// Size (2, 4, 6) gives h = (1, 2, 3). The +x face then has centre (1, 0, 0), du = (0, 2, 0) and dv
// = (0, 0, 3), so c0 is (1, -2, -3). Opposite faces use the same in-plane directions, which
// reverses the winding on one of them; Triangle corrects that.
void MeshBuilder::AddBox(const glm::mat4& m, const glm::vec3& size, const glm::vec4& tint) {
    const glm::vec3 h = size * 0.5f;
    // For each axis and sign: the face normal and two in-plane directions.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {-1.0f, 1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 du(0.0f), dv(0.0f);
            du[u] = h[u];
            dv[v] = h[v];
            const glm::vec3 centre = n * h[axis];
            const Corner c0{centre - du - dv, n, {0, 1}}, c1{centre + du - dv, n, {1, 1}},
                c2{centre + du + dv, n, {1, 0}}, c3{centre - du + dv, n, {0, 0}};
            Triangle(m, c0, c1, c2, n, tint);
            Triangle(m, c0, c2, c3, n, tint);
        }
    }
}

void MeshBuilder::AddCylinder(const glm::mat4& m, float radius, float height, int segments, bool capped,
                              const glm::vec4& tint) {
    // With two segments n0 and n1 would be opposite, and their sum could not be normalized below.
    segments = std::max(3, segments);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * i, a1 = step * (i + 1);
        // Angles start at +z and turn towards +x. Neighbouring segments use the same normal on
        // their common edge, so the side shades as round.
        const glm::vec3 n0(std::sin(a0), 0.0f, std::cos(a0)), n1(std::sin(a1), 0.0f, std::cos(a1));
        const glm::vec3 mid = glm::normalize(n0 + n1);
        const float u0 = static_cast<float>(i) / segments, u1 = static_cast<float>(i + 1) / segments;
        const Corner b0{n0 * radius + glm::vec3(0, y0, 0), n0, {u0, 1}},
            b1{n1 * radius + glm::vec3(0, y0, 0), n1, {u1, 1}};
        const Corner t0{n0 * radius + glm::vec3(0, y1, 0), n0, {u0, 0}},
            t1{n1 * radius + glm::vec3(0, y1, 0), n1, {u1, 0}};
        Triangle(m, b0, b1, t1, mid, tint);
        Triangle(m, b0, t1, t0, mid, tint);
        if (capped) {
            const glm::vec3 up(0, 1, 0), down(0, -1, 0);
            // Caps use their own corners with a straight up or down normal, which keeps the rim a
            // hard edge.
            Triangle(m, {glm::vec3(0, y1, 0), up, {0.5f, 0.5f}}, {t0.Position, up, {0, 0}},
                     {t1.Position, up, {1, 0}}, up, tint);
            Triangle(m, {glm::vec3(0, y0, 0), down, {0.5f, 0.5f}}, {b0.Position, down, {0, 1}},
                     {b1.Position, down, {1, 1}}, down, tint);
        }
    }
}

void MeshBuilder::AddCone(const glm::mat4& m, float radius, float height, int segments, bool capped,
                          const glm::vec4& tint) {
    segments = std::max(3, segments);
    const float step = glm::two_pi<float>() / static_cast<float>(segments);
    // Side normals lean outwards by the slope of the cone.
    const float slope = height > 0.0f ? radius / height : 0.0f;
    const glm::vec3 tip(0.0f, height, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = step * i, a1 = step * (i + 1);
        const glm::vec3 d0(std::sin(a0), 0.0f, std::cos(a0)), d1(std::sin(a1), 0.0f, std::cos(a1));
        // The side runs along (-radius, height), so (1, radius / height) is perpendicular to it.
        // Radius 1 and height 2 give a slope of 0.5.
        const glm::vec3 n0 = glm::normalize(d0 + glm::vec3(0, slope, 0)),
                        n1 = glm::normalize(d1 + glm::vec3(0, slope, 0));
        // The tip has no single normal, so each segment uses its own middle direction there, which
        // also serves as the outward direction.
        const glm::vec3 nm = glm::normalize(n0 + n1);
        Triangle(m, {d0 * radius, n0, {0, 1}}, {d1 * radius, n1, {1, 1}}, {tip, nm, {0.5f, 0}}, nm, tint);
        if (capped) {
            const glm::vec3 down(0, -1, 0);
            Triangle(m, {glm::vec3(0.0f), down, {0.5f, 0.5f}}, {d0 * radius, down, {0, 0}},
                     {d1 * radius, down, {1, 0}}, down, tint);
        }
    }
}

void MeshBuilder::AddQuad(const glm::mat4& m, const glm::vec2& size, const glm::vec4& tint) {
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    const Corner c0{{-h.x, -h.y, 0}, n, {0, 1}}, c1{{h.x, -h.y, 0}, n, {1, 1}}, c2{{h.x, h.y, 0}, n, {1, 0}},
        c3{{-h.x, h.y, 0}, n, {0, 0}};
    Triangle(m, c0, c1, c2, n, tint);
    Triangle(m, c0, c2, c3, n, tint);
}

// Copies the lists without clearing them, so more solids can be added and Build called again.
// Vertices are not shared, so the indices simply count up: lists of 3 and 6 vertices become the
// ranges {0, 3} and {3, 6}.
MeshData MeshBuilder::Build() const {
    MeshData data;
    for (const auto& list : _triangles) {
        SubMesh s;
        s.FirstIndex = static_cast<std::uint32_t>(data.Indices.size());
        for (const Vertex& v : list) {
            data.Indices.push_back(static_cast<std::uint32_t>(data.Vertices.size()));
            data.Vertices.push_back(v);
        }
        s.IndexCount = static_cast<std::uint32_t>(list.size());
        data.SubMeshes.push_back(s);
    }
    // A builder that was never used still yields one sub-mesh, with an empty range.
    if (data.SubMeshes.empty()) data.SubMeshes.push_back({});
    return data;
}

} // namespace Engine
