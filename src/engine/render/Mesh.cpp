/*
 * Checks incoming geometry, takes it over and derives a bounding sphere from it. The checks run
 * before the old data is replaced, so rejected input leaves geometry, bounds and version as they
 * were. The version rises last, once data and bounds agree.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>

namespace Engine {

Mesh::Mesh(std::string name) : _name(std::move(name)), _id(NextRenderObjectId()) {}

Mesh::Mesh(std::string name, MeshData data) : Mesh(std::move(name)) {
    SetData(std::move(data));
}

void Mesh::SetData(MeshData data) {
    const auto vertexCount = data.Vertices.size();
    for (std::uint32_t index : data.Indices) {
        if (index >= vertexCount)
            throw std::invalid_argument("mesh '" + _name + "': index " + std::to_string(index) + " beyond " +
                                        std::to_string(vertexCount) + " vertices");
    }
    if (data.Indices.size() % 3 != 0)
        throw std::invalid_argument("mesh '" + _name + "': index count is not a multiple of 3");
    // From here on there is at least one sub-mesh, even without indices, when its range is simply
    // empty.
    if (data.SubMeshes.empty())
        data.SubMeshes.push_back({0, static_cast<std::uint32_t>(data.Indices.size())});
    for (const SubMesh& s : data.SubMeshes) {
        // The sum is taken in 64 bits: in 32 bits 4294967295 + 3 would wrap to 2 and pass.
        if (std::uint64_t(s.FirstIndex) + s.IndexCount > data.Indices.size() || s.IndexCount % 3 != 0)
            throw std::invalid_argument("mesh '" + _name + "': sub-mesh range out of bounds");
    }
    _data = std::move(data);

    // Centre of the bounding box, radius to the farthest vertex: not minimal,
    // but tight enough for culling and cheap to compute.
    if (_data.Vertices.empty()) {
        _bounds = {};
    } else {
        glm::vec3 lo = _data.Vertices.front().Position, hi = lo;
        for (const Vertex& v : _data.Vertices) {
            lo = glm::min(lo, v.Position);
            hi = glm::max(hi, v.Position);
        }
        const glm::vec3 centre = (lo + hi) * 0.5f;
        float r2 = 0.0f;
        for (const Vertex& v : _data.Vertices) {
            const glm::vec3 d = v.Position - centre;
            // Squared distances are enough to compare, which leaves one root at the end. Vertices
            // at x = 0 and x = 4 give centre 2, r2 = 4 and radius 2.
            r2 = std::max(r2, glm::dot(d, d));
        }
        _bounds = {centre, std::sqrt(r2)};
    }
    ++_version;
}

// The division is exact because SetData accepts only index counts that are multiples of 3.
std::uint32_t Mesh::TriangleCount(int subMesh) const {
    if (subMesh < 0 || subMesh >= SubMeshCount()) return 0;
    return _data.SubMeshes[subMesh].IndexCount / 3;
}

} // namespace Engine
