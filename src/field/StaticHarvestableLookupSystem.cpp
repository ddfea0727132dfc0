#include "field/StaticHarvestableLookupSystem.h"

#include "engine/ecs/BeginSimulationEntityCommandBufferSystem.h"
#include "engine/ecs/EntityManager.h"
#include "engine/ecs/World.h"
#include "field/components/Dynamic_Tag.h"
#include "field/components/HarvestableData.h"
#include "field/components/RadiusData.h"
#include "field/components/RebuildHarvestableRequest.h"
#include "world/hybrid_transformations/Position2D.h"

namespace Field::Systems {

using HybridTransformations::Position2D;
using Element = StaticHarvestableTree::Element;

namespace {
// Plants worth waking a worker for when the element array is filled: copying
// one takes about 3 ns (200 us for golden_prairie's 63,000), so a part of this
// many is some 50 us of work.
constexpr int PlantsPerFillTask = 16384;
} // namespace

void StaticHarvestableLookupSystem::OnCreate() {
    _ecbSystem = GetWorld().GetOrCreateSystem<ECS::BeginSimulationEntityCommandBufferSystem>();
    _lookup = StaticHarvestableTree(HarvestableLookupMaxDepth, HarvestableLookupMaxElementsPerLeaf,
                                    InitialCapacity);
    _elements.reserve(InitialCapacity);
    // Only the request query gates the update: the plants alone never cause a rebuild.
    _harvestableQuery =
        GetEntityManager().CreateEntityQuery(ECS::EntityQueryBuilder()
                                                 .WithAllRO<HarvestableData, Position2D, RadiusData>()
                                                 .WithNone<Dynamic_Tag>());
    _rebuildQuery = GetEntityQuery(ECS::EntityQueryBuilder().WithAllRO<RebuildHarvestableRequest>());
}

void StaticHarvestableLookupSystem::OnUpdate() {
    // A build still running reads the array about to be refilled.
    DependencyHandle.Complete();
    const int count = _harvestableQuery.CalculateEntityCount();
    _elements.resize(static_cast<std::size_t>(count));
    Element* out = _elements.data();
    // Each entity writes its own slot, the one of its index within the query.
    const ECS::JobHandle fill = _harvestableQuery.ScheduleParallel(
        [out](ECS::Entity e, int index, const Position2D& position, const RadiusData& radius) {
            out[index] = Element{position.Value, radius.Value, HarvestableQuadData{e}};
        },
        Dependency, PlantsPerFillTask);
    StaticHarvestableTree* tree = &_lookup;
    const ECS::JobHandle insert = ECS::Jobs::Schedule(
        [tree, out, count] {
            tree->ClearAndBulkInsert({out, static_cast<std::size_t>(count)});
        },
        fill);
    DependencyHandle = ECS::JobHandle::CombineDependencies(DependencyHandle, insert);

    // Every request is answered by this one rebuild; they go right after this group.
    _rebuildQuery.ToEntityArray(_requests);
    ECS::EntityCommandBuffer& ecb = _ecbSystem->CreateCommandBuffer();
    for (const ECS::Entity request : _requests)
        ecb.DestroyEntity(request);
}

void StaticHarvestableLookupSystem::OnDestroy() {
    DependencyHandle.Complete();
    if (_lookup.IsCreated()) _lookup.Dispose();
}

} // namespace Field::Systems
