/*
 * Makes the booster ECS types known with one call: first the component types go into the type
 * registry, then the system group and the five booster systems go into the registry passed in by
 * the caller.
 */
#include "boosters/BoosterSystems.h"

#include "boosters/BoosterPickupSystem.h"
#include "boosters/BoosterSystemGroup.h"
#include "boosters/BoosterTemplates.h"
#include "boosters/BoosterTrackingSystem.h"
#include "boosters/CleanupExpirationSystem.h"
#include "boosters/DecommissionByDurationAOSystem.h"
#include "boosters/TickDurationSystem.h"
#include "engine/ecs/SystemTypeRegistry.h"

namespace Boosters {

void RegisterBoosterSystems(ECS::SystemTypeRegistry& registry) {
    BoosterTemplates::RegisterComponents();
    registry.Register<BoosterSystemGroup>();
    registry.Register<TickDurationSystem>();
    registry.Register<CleanupExpirationSystem>();
    registry.Register<DecommissionByDurationAOSystem>();
    registry.Register<Systems::BoosterPickupSystem>();
    registry.Register<Systems::BoosterTrackingSystem>();
}

} // namespace Boosters
