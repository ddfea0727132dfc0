/*
 * Looks a plant model up by name and hands back its mesh and first default material, leaving both
 * outputs untouched when the lookup fails.
 */
#include "field/PlantModelLibrarySource.h"

#include "engine/render/ModelLibrary.h"

namespace Field {

bool PlantModelLibrarySource::TryGetPlantModel(const std::string& prefab, const Engine::Mesh*& mesh,
                                               const Engine::Material*& material) {
    const Engine::Model* model = _models.Find(prefab);
    if (!model || model->Slots().empty()) return false;
    mesh = &model->GetMesh();
    material = &model->DefaultMaterial(0);
    return true;
}

} // namespace Field
