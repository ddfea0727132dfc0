/*
 * Fills the one shared system type registry in a fixed order: world components go first, then the
 * world, core, field, detection and booster systems, with each system call given the same
 * registry.
 */
#include "app/SystemRegistration.h"

#include "boosters/BoosterSystems.h"
#include "core/CoreSystems.h"
#include "detection/DetectionSystems.h"
#include "engine/ecs/SystemTypeRegistry.h"
#include "field/FieldSystems.h"
#include "world/WorldSystems.h"

namespace App {

void RegisterAllSystems() {
    auto& registry = ECS::SystemTypeRegistry::Instance();
    EntitiesExt::RegisterWorldComponents();
    EntitiesExt::RegisterWorldSystems(registry);
    Core::RegisterCoreSystems(registry);
    Field::RegisterFieldSystems(registry);
    Detection::RegisterDetectionSystems(registry);
    Boosters::RegisterBoosterSystems(registry);
}

} // namespace App
