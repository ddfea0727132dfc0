#pragma once
// Drops spent countdowns: every entity that carries both DurationData and
// Expired_Tag loses both at the after-simulation playback, so owners acting on
// the tag in the after-simulation group see it in between.
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"

#include <vector>

namespace EntitiesExt {
class AfterSimulationEntityCommandBufferSystem;
class TransformContainer;
} // namespace EntitiesExt

namespace Boosters {

class CleanupExpirationSystem : public ECS::SystemBase {
    ECS_SYSTEM(CleanupExpirationSystem, ECS::SystemBase, "Boosters.CleanupExpirationSystem");
    // Directly in the simulation group, after the countdown.
    ECS_PLACEMENT(ECS::InRootGroup().After<EntitiesExt::TransformContainer>());

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::AfterSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    ECS::EntityQuery _expired; // DurationData, Expired_Tag
    std::vector<ECS::Entity> _entities;
};

} // namespace Boosters
