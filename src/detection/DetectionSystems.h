#pragma once
// Registers the system types of this folder with the registry the bootstrap reads.
namespace ECS {
class SystemTypeRegistry;
}

namespace Detection {

void RegisterDetectionSystems(ECS::SystemTypeRegistry& registry);

} // namespace Detection
