/*
 * Keeps a collector's reach in its transform's scale and hands the harvester's entity to its own
 * container and the further ones as a HarvesterReference.
 */
#include "detection/HarvestCollector.h"

#include "detection/HarvesterReference.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "world/EntityContainer.h"

namespace HarvestResources {

using Detection::Components::HarvesterReference;

glm::vec3 HarvestCollector::Position() const {
    return GetTransform().Position();
}

float HarvestCollector::GatheringRadius() const {
    return GetTransform().LocalScale().x;
}

void HarvestCollector::SetGatheringRadius(float radius) {
    // Sets all three axes, though GatheringRadius reads back x alone.
    GetTransform().SetLocalScale(glm::vec3(radius));
}

void HarvestCollector::SetActive(bool state) {
    Object().SetActive(state);
}

void HarvestCollector::SetHarvesterReference(ECS::Entity harvesterEntity) {
    // Returns before the loop too, so without an entity of its own the collector leaves the
    // further containers unpointed.
    if (_entityContainer == nullptr || !_entityContainer->IsInitialized()) return;
    _entityContainer->AddSet(HarvesterReference{harvesterEntity});
    for (EntitiesExt::EntityContainer* other : _setMachineReferenceFor) {
        if (other == nullptr) continue;
        other->Initialize();
        other->AddSet(HarvesterReference{harvesterEntity});
    }
}

void HarvestCollector::PrepareLayouts() const {
    // Must name the same component SetHarvesterReference adds, or the layouts made ahead would not
    // be the ones needed.
    const ECS::ComponentType pointed[] = {ECS::ComponentType::Of<HarvesterReference>()};
    if (_entityContainer) _entityContainer->PrepareLayout(pointed);
    for (const EntitiesExt::EntityContainer* other : _setMachineReferenceFor)
        if (other) other->PrepareLayout(pointed);
}

// Adds nothing at setup; the reference comes later through SetHarvesterReference.
void HarvestCollector::SetupEntity(ECS::Entity, ECS::EntityCommandBuffer&) {}

} // namespace HarvestResources
