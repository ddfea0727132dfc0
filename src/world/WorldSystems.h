#pragma once
// Registers the system types of the entity-world folder with the registry the
// bootstrap reads.
namespace ECS {
class SystemTypeRegistry;
}

namespace EntitiesExt {

void RegisterWorldSystems(ECS::SystemTypeRegistry& registry);

} // namespace EntitiesExt
