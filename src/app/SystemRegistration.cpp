#include "app/SystemRegistration.h"

#include "core/CoreSystems.h"
#include "engine/ecs/SystemTypeRegistry.h"
#include "world/WorldSystems.h"

namespace App {

void RegisterAllSystems() {
    auto& registry = ECS::SystemTypeRegistry::Instance();
    EntitiesExt::RegisterWorldComponents();
    EntitiesExt::RegisterWorldSystems(registry);
    Core::RegisterCoreSystems(registry);
}

} // namespace App
