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
// The index drops its harvested plants once they are this share of its entries: every reel visits
// them each frame until then (a 63,000-plant field is some 95 % mowed by the end of a match), and
// dropping them is one pass over the index.
constexpr int StaleShareNumerator = 1, StaleShareDenominator = 4;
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
    // Runs without a request too, to drop harvested plants.
    AlwaysUpdate = true;
}

void StaticHarvestableLookupSystem::DropHarvested() {
    // Harvested plants are destroyed, so they have no HarvestableData any more.
    const std::int64_t entries = _lookup.Count();
    const std::int64_t standing = _harvestableQuery.CalculateEntityCount();
    if (entries == 0 || (entries - standing) * StaleShareDenominator < entries * StaleShareNumerator) return;
    const ECS::ComponentLookup<HarvestableData> harvestable =
        GetEntityManager().GetComponentLookup<HarvestableData>(true);
    StaticHarvestableTree* tree = &_lookup;
    const ECS::JobHandle drop = ECS::Jobs::Schedule(
        [tree, harvestable] {
            tree->RemoveWhere([&](const Element& e) { return !harvestable.HasComponent(e.Value.Entity); });
        },
        ECS::JobHandle::CombineDependencies(Dependency, DependencyHandle));
    DependencyHandle = drop;
}

void StaticHarvestableLookupSystem::OnUpdate() {
    // A build still running reads the array about to be refilled.
    DependencyHandle.Complete();
    if (_rebuildQuery.IsEmpty()) {
        DropHarvested();
        return;
    }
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
