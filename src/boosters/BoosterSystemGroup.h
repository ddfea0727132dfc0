#pragma once
// Booster pick-up and tracking, before the update dispatch calls the behaviours.
#include "core/UpdateSystem.h"
#include "engine/ecs/ComponentSystemGroup.h"
#include "world/AfterSimulationGroup.h"

namespace Boosters {

class BoosterSystemGroup : public ECS::ComponentSystemGroup {
    ECS_SYSTEM(BoosterSystemGroup, ECS::ComponentSystemGroup, "Boosters.BoosterSystemGroup");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>().Before<Core::UpdateSystem>());
};

} // namespace Boosters
