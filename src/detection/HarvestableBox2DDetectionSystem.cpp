#include "detection/HarvestableBox2DDetectionSystem.h"

#include "detection/DetectionBox2DData.h"
#include "detection/DetectionHit2D.h"
#include "detection/HarvestableDetection.h"
#include "detection/HarvestableDetector_Tag.h"
#include "detection/PerDetectorJobs.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "field/DynamicBoxHarvestableLookupSystem.h"
#include "field/StaticHarvestableLookupSystem.h"
#include "field/components/HarvestableData.h"

namespace Detection::Systems {

using namespace Components;

namespace {
// Detectors per task worth waking a worker for (some 60 us of work; less costs
// more in wake-ups than it saves). Measured on golden_prairie: one detector's
// boxes take about 4 us against the plants and 0.8 us against the sheaves.
constexpr int PlantDetectorsPerTask = 16;
constexpr int SheafDetectorsPerTask = 64;
} // namespace

const Field::StaticHarvestableTree& HarvestableBox2DDetectionSystem::StaticLookup() const {
    return StaticLookupSystem->Lookup();
}
const Field::DynamicHarvestableTree& HarvestableBox2DDetectionSystem::DynamicBoxLookup() const {
    return DynamicBoxLookupSystem->Lookup();
}

void HarvestableBox2DDetectionSystem::OnCreate() {
    StaticLookupSystem = GetWorld().GetOrCreateSystem<Field::Systems::StaticHarvestableLookupSystem>();
    DynamicBoxLookupSystem =
        GetWorld().GetOrCreateSystem<Field::Systems::DynamicBoxHarvestableLookupSystem>();
    _detectors = GetEntityQuery(ECS::EntityQueryBuilder()
                                    .WithAllRO<HarvestableDetector_Tag, DetectionBox2DData>()
                                    .WithAll<DetectionHit2D>());
}

void HarvestableBox2DDetectionSystem::OnUpdate() {
    // No job reads a tree before it is built.
    Dependency = ECS::JobHandle::CombineDependencies(Dependency, StaticLookupSystem->DependencyHandle,
                                                     DynamicBoxLookupSystem->DependencyHandle);
    const Field::StaticHarvestableTree* plants = &StaticLookup();
    const Field::DynamicHarvestableTree* sheaves = &DynamicBoxLookup();
    // Made directly: asking the manager would wait for the jobs this one is chained after.
    const ECS::BufferLookup<DetectionBox2DData> boxes(&GetEntityManager(), true);
    const ECS::BufferLookup<DetectionHit2D> hits(&GetEntityManager(), false);
    // What the collected-plants step keeps of a hit (plants mowed earlier stay in the index).
    const ECS::ComponentLookup<Field::HarvestableData> standing(&GetEntityManager(), true);

    // Each task touches one detector's buffers only.
    const ECS::JobHandle plantJob = PerDetectorJobs::Schedule(
        _detectors, _plantJobDetectors,
        [plants, boxes, hits, standing](ECS::Entity detector) {
            ECS::DynamicBuffer<DetectionHit2D> out = hits[detector];
            HarvestableDetection::TestBoxToCirclePoints(
                *plants, boxes[detector].AsSpan(), out,
                [&](ECS::Entity e) { return standing.HasComponent(e); });
        },
        Dependency, PlantDetectorsPerTask);
    // Runs on the sheaf tree even when it is stale: its entries are filtered where hits are used.
    Dependency = PerDetectorJobs::Schedule(
        _detectors, _sheafJobDetectors,
        [sheaves, boxes, hits](ECS::Entity detector) {
            ECS::DynamicBuffer<DetectionHit2D> out = hits[detector];
            HarvestableDetection::TestBoxToBoxPoints(*sheaves, boxes[detector].AsSpan(), out);
        },
        plantJob, SheafDetectorsPerTask);
}

} // namespace Detection::Systems
