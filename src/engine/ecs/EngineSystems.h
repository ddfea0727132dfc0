#pragma once
// Registers the engine's own system types (groups and command-buffer systems)
// with the system type registry; call once at start-up before building a world.
namespace ECS {

class SystemTypeRegistry;

void RegisterEngineSystemTypes(SystemTypeRegistry& registry);

} // namespace ECS
