/*
 * Strips finished countdowns from their entities and leaves the entities themselves alive.
 */
#include "boosters/CleanupExpirationSystem.h"

#include "boosters/components/DurationData.h"
#include "boosters/components/Expired_Tag.h"
#include "engine/ecs/World.h"
#include "world/AfterSimulationEntityCommandBufferSystem.h"
#include "world/TransformContainer.h"

namespace Boosters {

using Components::DurationData;
using Components::Expired_Tag;

void CleanupExpirationSystem::OnCreate() {
    _ecbSystem = GetWorld().GetOrCreateSystem<EntitiesExt::AfterSimulationEntityCommandBufferSystem>();
    _expired = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<DurationData, Expired_Tag>());
}

void CleanupExpirationSystem::OnUpdate() {
    Dependency.Complete();
    _expired.ToEntityArray(_entities);
    if (_entities.empty()) return;
    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    // Both components must go together: with only the tag removed the countdown would tick again,
    // and with only DurationData removed a rival's booster request would still count as due.
    for (ECS::Entity e : _entities) {
        ecb.RemoveComponent<DurationData>(e);
        ecb.RemoveComponent<Expired_Tag>(e);
    }
}

} // namespace Boosters
