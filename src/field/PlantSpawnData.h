#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace Engine {
class Material;
class Mesh;
} // namespace Engine

namespace Field {

// Where a plant sits inside its tile. Field generation reads the position and
// rotation; the scale is authored but not used by the instanced plant. 40 bytes
struct TileSpawnPoint {
    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LocalScale{1.0f};
};

// One plant of a tile template: the visual variant it was made from, the mesh
// and material it is drawn with, and its place in the tile.
struct PlantSpawnData {
    // The plant kind's visual variant (a model name); Mesh and Material are resolved from it at load time.
    std::string Prefab;
    const Engine::Mesh* Mesh = nullptr;
    const Engine::Material* Material = nullptr;
    TileSpawnPoint SpawnPoint;
};

} // namespace Field
