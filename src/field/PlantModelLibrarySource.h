#pragma once
#include "field/IPlantModelSource.h"

namespace Engine {
class ModelLibrary;
}

namespace Field {

// Plant models from the procedural model library: a plant is drawn with the
// model's mesh and the default material of its first colour slot (instanced
// draws use sub-mesh 0 only, so a plant model has one slot).
class PlantModelLibrarySource final : public IPlantModelSource {
public:
    explicit PlantModelLibrarySource(const Engine::ModelLibrary& models) : _models(models) {}

    bool TryGetPlantModel(const std::string& prefab, const Engine::Mesh*& mesh,
                          const Engine::Material*& material) override;

private:
    const Engine::ModelLibrary& _models;
};

} // namespace Field
