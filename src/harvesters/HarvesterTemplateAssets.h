#pragma once
// What every object built from one harvester design shares: the design, its
// models, and the see-through twins of their tinted materials; plus the two
// building steps the harvester, reel and truck templates all use.
#include "harvesters/HarvesterDesign.h"

#include <glm/vec3.hpp>

#include <memory>

namespace Engine {
class Material;
class MeshRenderer;
class Model;
class ModelLibrary;
class Scene;
class SceneObject;
} // namespace Engine

namespace Harvesters {

struct HarvesterTemplateAssets {
    HarvesterDesign Design;
    const Engine::ModelLibrary* Models = nullptr;
    const Engine::Model* Body = nullptr;
    const Engine::Model* ReelModel = nullptr;
    const Engine::Model* Debris = nullptr;
    const Engine::Model* TruckBody = nullptr;
    int BodyColorSlot = -1;
    int TruckColorSlot = -1;
    std::unique_ptr<Engine::Material> BodyTransparentColor, BodyTransparent;
    std::unique_ptr<Engine::Material> TruckTransparentColor, TruckTransparent;
    std::unique_ptr<Engine::Material> ReelTransparent;

    // Finds the design's models and makes the see-through twins; throws
    // Engine::TemplateError when a model or colour slot the design names is missing.
    static std::shared_ptr<const HarvesterTemplateAssets> Load(const Engine::ModelLibrary& models,
                                                               HarvesterDesign design);

    // A child object of parent at a local position.
    static Engine::SceneObject& Child(Engine::Scene& scene, const char* name, Engine::SceneObject& parent,
                                      const glm::vec3& position = {});
    // A renderer of model on obj.
    static Engine::MeshRenderer& AddModel(Engine::SceneObject& obj, const Engine::Model& model);
};

} // namespace Harvesters
