/*
 * Initializes the assigned container, then adds a HarvesterReference holding the entity passed in;
 * without a container it does nothing.
 */
#include "detection/TestCollector.h"

#include "detection/HarvesterReference.h"
#include "world/EntityContainer.h"

namespace HarvestResources {

void TestCollector::SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer&) {
    if (_collector == nullptr) return;
    _collector->Initialize();
    _collector->AddSet(Detection::Components::HarvesterReference{entity});
}

} // namespace HarvestResources
