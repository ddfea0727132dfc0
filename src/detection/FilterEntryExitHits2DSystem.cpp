/*
 * Schedules the entry/exit filter over the detectors that hold all three hit buffers, reading the
 * hits and rewriting the other two.
 */
#include "detection/FilterEntryExitHits2DSystem.h"

#include "detection/DetectionHit2D.h"
#include "detection/EntryExitHits.h"

namespace Detection::Systems {

using namespace Components;

void FilterEntryExitHits2DSystem::OnCreate() {
    _detectors = GetEntityQuery(ECS::EntityQueryBuilder()
                                    .WithAll<EntryDetectionHit2D, ExitDetectionHit2D>()
                                    .WithAllRO<DetectionHit2D>());
}

void FilterEntryExitHits2DSystem::OnUpdate() {
    // The job gets a pointer to the member, not a copy, so the vector's room outlasts the frame;
    // the system must outlive the job.
    std::vector<ECS::Entity>* scratch = &_scratch;
    Dependency = _detectors.Schedule(
        [scratch](ECS::DynamicBuffer<DetectionHit2D> hits, ECS::DynamicBuffer<EntryDetectionHit2D> entries,
                  ECS::DynamicBuffer<ExitDetectionHit2D> exits) {
            EntryExitHits::Filter(std::span<const DetectionHit2D>(hits.AsSpan()), entries, exits, *scratch);
        },
        Dependency);
}

} // namespace Detection::Systems
