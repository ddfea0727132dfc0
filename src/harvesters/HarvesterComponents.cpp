/*
 * Registers the four harvester component types with the process-wide type registry, and has to run
 * before anything looks one of them up there.
 */
#include "harvesters/HarvesterComponents.h"

#include "engine/ecs/TypeRegistry.h"
#include "harvesters/components/ControlledByUser.h"
#include "harvesters/components/Invulnerable_Tag.h"
#include "harvesters/components/IsAlive.h"
#include "harvesters/components/SkinIdData.h"

namespace Harvesters {

void RegisterHarvesterComponents() {
    auto& types = ECS::TypeRegistry::Instance();
    types.Register<IsAlive>();
    types.Register<ControlledByUser>();
    types.Register<Invulnerable_Tag>();
    types.Register<SkinIdData>();
}

} // namespace Harvesters
