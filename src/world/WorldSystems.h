#pragma once
// Registers the system types of the entity-world folder with the registry the
// bootstrap reads.
namespace ECS {
class SystemTypeRegistry;
}

namespace EntitiesExt {

void RegisterWorldSystems(ECS::SystemTypeRegistry& registry);
// Registers the component types of the folder, so designer data can name them by stable hash.
void RegisterWorldComponents();

} // namespace EntitiesExt
