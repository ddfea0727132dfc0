#pragma once
// Registers the system types of this folder with the registry the bootstrap reads.
namespace ECS {
class SystemTypeRegistry;
}

namespace Boosters {

void RegisterBoosterSystems(ECS::SystemTypeRegistry& registry);

} // namespace Boosters
