/*
 * Finds the plants and sheaves touched by each detector's circles and writes them to that
 * detector's hit buffer. The two lookup systems fetched at creation supply the trees; each update
 * chains one job after both and leaves its handle in Dependency. Unlike the box system, a single
 * job handles both trees.
 */
#include "detection/HarvestableCircleDetectionSystem.h"

#include "detection/DetectionCircleData.h"
#include "detection/DetectionHit2D.h"
#include "detection/HarvestableDetection.h"
#include "detection/HarvestableDetector_Tag.h"
#include "detection/PerDetectorJobs.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "field/DynamicBoxHarvestableLookupSystem.h"
#include "field/StaticHarvestableLookupSystem.h"

namespace Detection::Systems {

using namespace Components;

namespace {
// Detectors per task worth waking a worker for (some 60 us of work; less costs
// more in wake-ups than it saves). Circle tests cost about what the box tests
// against the plants do, some 4 us a detector.
constexpr int DetectorsPerTask = 16;
} // namespace

const Field::StaticHarvestableTree& HarvestableCircleDetectionSystem::StaticLookup() const {
    return StaticLookupSystem->Lookup();
}
const Field::DynamicHarvestableTree& HarvestableCircleDetectionSystem::DynamicBoxLookup() const {
    return DynamicLookupSystem->Lookup();
}

void HarvestableCircleDetectionSystem::OnCreate() {
    StaticLookupSystem = GetWorld().GetOrCreateSystem<Field::Systems::StaticHarvestableLookupSystem>();
    DynamicLookupSystem = GetWorld().GetOrCreateSystem<Field::Systems::DynamicBoxHarvestableLookupSystem>();
    // Tag and circles are only read, while the hit buffer is asked for with write access because
    // the job appends to it.
    _detectors = GetEntityQuery(ECS::EntityQueryBuilder()
                                    .WithAllRO<HarvestableDetector_Tag, DetectionCircleData>()
                                    .WithAll<DetectionHit2D>());
}

void HarvestableCircleDetectionSystem::OnUpdate() {
    // Joins both tree builds into the dependency, since the job reads both trees and must not
    // start before either is ready.
    Dependency = ECS::JobHandle::CombineDependencies(Dependency, StaticLookupSystem->DependencyHandle,
                                                     DynamicLookupSystem->DependencyHandle);
    const Field::StaticHarvestableTree* plants = &StaticLookup();
    const Field::DynamicHarvestableTree* sheaves = &DynamicBoxLookup();
    // The flag marks circles as read-only and hits as writable. Both lookups are built directly,
    // as in the box system, to avoid waiting on running jobs.
    const ECS::BufferLookup<DetectionCircleData> circles(&GetEntityManager(), true);
    const ECS::BufferLookup<DetectionHit2D> hits(&GetEntityManager(), false);
    Dependency = PerDetectorJobs::Schedule(
        _detectors, _jobDetectors,
        [plants, sheaves, circles, hits](ECS::Entity detector) {
            // Each call writes only its own detector's buffer, so tasks can work side by side
            // without locking.
            ECS::DynamicBuffer<DetectionHit2D> out = hits[detector];
            // Duplicates are removed once, after all circles. A plant inside two circles with
            // different centres keeps two hits, as their DetectorPos differs.
            HarvestableDetection::TestCirclePoints(*plants, *sheaves, circles[detector].AsSpan(), out);
        },
        Dependency, DetectorsPerTask);
}

} // namespace Detection::Systems
