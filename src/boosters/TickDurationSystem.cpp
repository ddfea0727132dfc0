/*
 * Advances running countdowns in parallel jobs and tags the entities whose time is up, leaving the
 * removal of both components to other systems.
 */
#include "boosters/TickDurationSystem.h"

#include "boosters/components/DurationData.h"
#include "boosters/components/Expired_Tag.h"
#include "core/UpdateSystem.h"
#include "engine/ecs/BeginSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/EndSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/World.h"

namespace Boosters {

using Components::DurationData;
using Components::Expired_Tag;

void TickDurationSystem::OnCreate() {
    _ecbSystem = GetWorld().GetOrCreateSystem<ECS::EndSimulationEntityCommandBufferSystem>();
    _updateSystem = GetWorld().GetOrCreateSystem<Core::UpdateSystem>();
    _running = GetEntityQuery(ECS::EntityQueryBuilder().WithAll<DurationData>().WithNone<Expired_Tag>());
}

void TickDurationSystem::OnUpdate() {
    // Countdowns follow the game's time scale: a 0.02 s frame at a multiplier of 0.5 counts as
    // 0.01 s.
    const float dt = DeltaTime() * (_updateSystem ? _updateSystem->TimeScaleMultiplier : 1.0f);
    const ECS::EntityCommandBuffer::ParallelWriter writer =
        _ecbSystem->CreateCommandBuffer().AsParallelWriter();
    // The entity's index in the query is its sort key: playback order never depends on the split.
    Dependency = _running.ScheduleParallel(
        [writer, dt](ECS::Entity e, int index, DurationData& duration) {
            // Adding a component changes the entity's structure, so the job only records it; once
            // tagged, the entity drops out of the query.
            if (Tick(duration.Value, dt)) writer.AddComponent<Expired_Tag>(index, e);
        },
        Dependency, Grain);
    // Makes the buffer's playback wait until the jobs have finished writing to it.
    _ecbSystem->AddJobHandleForProducer(Dependency);
}

} // namespace Boosters
