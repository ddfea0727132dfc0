/*
 * Adds the booster system group to a registry handed in by the caller.
 */
#include "boosters/BoosterSystems.h"

#include "boosters/BoosterSystemGroup.h"
#include "engine/ecs/SystemTypeRegistry.h"

namespace Boosters {

void RegisterBoosterSystems(ECS::SystemTypeRegistry& registry) {
    registry.Register<BoosterSystemGroup>();
}

} // namespace Boosters
