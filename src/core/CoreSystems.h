#pragma once
// Registers the system types of the game-flow folder.
namespace ECS {
class SystemTypeRegistry;
}

namespace Core {

void RegisterCoreSystems(ECS::SystemTypeRegistry& registry);

} // namespace Core
