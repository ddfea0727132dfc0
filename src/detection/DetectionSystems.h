#pragma once
// Registers the system types of this folder with the registry the bootstrap reads, and the
// component types of detectors and sheaves with the type registry (designer data names them
// by stable hash).
namespace ECS {
class SystemTypeRegistry;
}

namespace Detection {

void RegisterDetectionSystems(ECS::SystemTypeRegistry& registry);
// Also done by RegisterDetectionSystems; idempotent.
void RegisterDetectionComponents();

} // namespace Detection
