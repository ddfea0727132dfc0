#pragma once
// Registers the system types of this folder with the registry the bootstrap reads.
namespace ECS {
class SystemTypeRegistry;
}

namespace Field {

void RegisterFieldSystems(ECS::SystemTypeRegistry& registry);

} // namespace Field
