#pragma once
// Registers the system types of this folder with the registry the bootstrap reads.
namespace ECS {
class SystemTypeRegistry;
}

namespace Field {

void RegisterFieldSystems(ECS::SystemTypeRegistry& registry);
// Registers the components of lookups and bending with the type registry (designer data names
// them by stable hash); also done by RegisterFieldSystems.
void RegisterFieldComponents();

} // namespace Field
