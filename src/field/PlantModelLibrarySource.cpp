#include "field/PlantModelLibrarySource.h"

#include "engine/render/ModelLibrary.h"

namespace Field {

bool PlantModelLibrarySource::TryGetPlantModel(const std::string& prefab, const Engine::Mesh*& mesh,
                                               const Engine::Material*& material) {
    const Engine::Model* model = _models.Find(prefab);
    if (!model || model->Slots().empty()) return false;
    mesh = &model->GetMesh();
    std::unique_ptr<Engine::Material>& copy = _materials[prefab];
    if (!copy) {
        copy = std::make_unique<Engine::Material>(model->DefaultMaterial(0));
        copy->LightPerVertex = true;
    }
    material = copy.get();
    return true;
}

} // namespace Field
