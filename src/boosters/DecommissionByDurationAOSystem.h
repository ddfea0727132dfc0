#pragma once
// Ends the sounds whose play time ran out: every entity with Expired_Tag and a
// duration-bound sound object has that object detached and faded out to its
// pool, on the main thread.
#include "core/UpdateSystem.h"
#include "detection/ProcessCollectedPlantsSystem.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"
#include "field/InstancedRenderingGroup.h"
#include "world/AfterSimulationGroup.h"

#include <vector>

namespace Boosters {

class IDurationBoundSound;

class DecommissionByDurationAOSystem : public ECS::SystemBase {
    ECS_SYSTEM(DecommissionByDurationAOSystem, ECS::SystemBase, "Sound.DecommissionByDurationAOSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>()
                      .After<Core::UpdateSystem>()
                      .After<Field::InstancedRenderingGroup>()
                      .Before<HarvestResources::ProcessCollectedPlantsSystem>());

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EntityQuery _expiredSounds; // Expired_Tag, IDurationBoundSound
    std::vector<IDurationBoundSound*> _sounds;
};

} // namespace Boosters
