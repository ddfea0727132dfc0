#include "core/CoreSystems.h"

#include "core/UpdateSystem.h"
#include "engine/ecs/SystemTypeRegistry.h"

namespace Core {

void RegisterCoreSystems(ECS::SystemTypeRegistry& registry) { registry.Register<UpdateSystem>(); }

} // namespace Core
