#pragma once
// Triangle geometry with its local bounding sphere; uploaded by the device on
// first draw and again whenever the data changes.
#include "engine/render/BoundingSphere.h"
#include "engine/render/DeviceResource.h"
#include "engine/render/MeshData.h"

#include <string>

namespace Engine {

class Mesh {
public:
    explicit Mesh(std::string name = {});
    Mesh(std::string name, MeshData data);
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Replaces the geometry; a mesh without sub-meshes gets one covering every index.
    // Throws std::invalid_argument when an index or sub-mesh range is out of bounds.
    void SetData(MeshData data);
    const MeshData& Data() const { return _data; }

    const std::string& Name() const { return _name; }
    // Sphere around every vertex, in the mesh's own space.
    const BoundingSphere& Bounds() const { return _bounds; }
    int SubMeshCount() const { return static_cast<int>(_data.SubMeshes.size()); }
    // Triangles of one sub-mesh; 0 for an index outside the mesh.
    std::uint32_t TriangleCount(int subMesh) const;
    std::uint32_t TriangleCount() const { return static_cast<std::uint32_t>(_data.Indices.size() / 3); }

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    std::string _name;
    MeshData _data;
    BoundingSphere _bounds;
    std::uint64_t _id;
    std::uint64_t _version = 0;
    mutable GpuSlot _gpu;
};

} // namespace Engine
