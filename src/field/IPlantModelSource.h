#pragma once
#include <string>

namespace Engine {
class Material;
class Mesh;
} // namespace Engine

namespace Field {

// Turns a plant kind's visual variant (a model name) into the mesh and material
// its plants are drawn with. Implemented by whoever builds the models.
class IPlantModelSource {
public:
    virtual ~IPlantModelSource() = default;
    // False when there is no model of that name; the outputs are then unchanged.
    virtual bool TryGetPlantModel(const std::string& prefab, const Engine::Mesh*& mesh,
                                  const Engine::Material*& material) = 0;
};

} // namespace Field
