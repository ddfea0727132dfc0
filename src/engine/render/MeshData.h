#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// One mesh vertex; Tint is a per-vertex colour multiplied with the material's. 36 bytes.
struct Vertex {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    std::uint8_t Tint[4] = {255, 255, 255, 255};
    glm::vec2 Uv{0.0f};
};

// A range of the index list drawn with one material.
struct SubMesh {
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
};

// Plain triangle-list geometry: indices address Vertices, SubMeshes split Indices.
struct MeshData {
    std::vector<Vertex> Vertices;
    std::vector<std::uint32_t> Indices;
    std::vector<SubMesh> SubMeshes;
};

} // namespace Engine
