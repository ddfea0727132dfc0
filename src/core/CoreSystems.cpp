/*
 * Adds the update, resources and cleanup systems to the registry passed in, with one Register call
 * for each.
 */
#include "core/CoreSystems.h"

#include "core/CleanupSystem.h"
#include "core/ResourcesSystem.h"
#include "core/UpdateSystem.h"
#include "engine/ecs/SystemTypeRegistry.h"

namespace Core {

void RegisterCoreSystems(ECS::SystemTypeRegistry& registry) {
    registry.Register<UpdateSystem>();
    registry.Register<ResourcesSystem>();
    registry.Register<CleanupSystem>();
}

} // namespace Core
