#pragma once
#include "field/IPlantModelSource.h"

#include "engine/render/Material.h"

#include <map>
#include <memory>
#include <string>

namespace Engine {
class ModelLibrary;
}

namespace Field {

// Plant models from the procedural model library: a plant is drawn with the
// model's mesh and a copy of the default material of its first colour slot
// (instanced draws use sub-mesh 0 only, so a plant model has one slot), lit per
// vertex: thousands of small plants are most of what a frame fills.
class PlantModelLibrarySource final : public IPlantModelSource {
public:
    explicit PlantModelLibrarySource(const Engine::ModelLibrary& models) : _models(models) {}

    bool TryGetPlantModel(const std::string& prefab, const Engine::Mesh*& mesh,
                          const Engine::Material*& material) override;

private:
    const Engine::ModelLibrary& _models;
    // The per-vertex lit copies, by prefab.
    std::map<std::string, std::unique_ptr<Engine::Material>> _materials;
};

} // namespace Field
