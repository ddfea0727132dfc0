#pragma once
// A bundle of crop dropped by a destroyed truck or harvester, carrying a harvest value until a
// harvester picks it up. A pooled scene object with an entity (a moving harvestable with a box,
// indexed by the sheaf lookup); the behaviour itself is attached to the entity, so the
// collected-plants step can give it back to its pool. After set-up it falls to the ground.
#include "core/IUpdatable.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace Engine {
class ModelLibrary;
class SceneObject;
class TemplateRegistry;
class Transform;
} // namespace Engine
namespace EntitiesExt {
class EntityContainer;
}
namespace Progress {
class PlantData;
}

namespace HarvestResources {

class Sheaf : public Engine::Behaviour, public Engine::IGenericPoolElement, public Core::IUpdatable {
public:
    ECS_MANAGED("HarvestResources.Sheaf");
    // Template kind registered by RegisterTemplateKind.
    static constexpr const char* TemplateKind = "Sheaf";

    // Designer fields, in declaration order (the pool bookkeeping comes from IGenericPoolElement).
    const Progress::PlantData* _plantData = nullptr;
    float _sheafFallSpeed = 2.0f; // units per second
    float _radius = 1.0f;
    glm::vec2 _halfExtents{1.0f, 1.0f};
    EntitiesExt::EntityContainer* _entityContainer = nullptr;

    Engine::Transform& Transform() const { return GetTransform(); }
    const Progress::PlantData* PlantData() const { return _plantData; }
    void SetPlantData(const Progress::PlantData* kind) { _plantData = kind; }
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);

    // Places the sheaf and gives its entity the values of a dropped sheaf holding dropValue (they
    // arrive with the next begin-frame playback); then it starts falling.
    void Initialize(const glm::vec3& position, const glm::quat& rotation, std::int64_t dropValue);
    void StartAnimation();
    void StopAnimation();
    // The fall: the height moves toward 0 at _sheafFallSpeed; on the ground it stops.
    void OnSystemUpdate(float deltaTime) override;

    // Pool element: activates the object.
    void Commission() override;
    // Only while commissioned: publishes Hub.SheafDecommissioned, deactivates, goes back to its pool.
    void Decommission() override;
    // Collected or reset, never taken back by the auto-return check.
    bool IsAvailable() const override { return false; }

    // The template kind "Sheaf": a record {"model": name, "radius": r > 0, "halfExtents": [x, y] > 0,
    // "fallSpeed": s >= 0}, every key optional, builds a sheaf object with its entity container
    // (models may be null when no record names a model). Bad values throw Engine::TemplateError.
    static void RegisterTemplateKind(Engine::TemplateRegistry& templates, const Engine::ModelLibrary* models);
    // The components of a sheaf's entity, registered with the type registry.
    static void RegisterComponents();

protected:
    void OnDisable() override;
};

} // namespace HarvestResources
