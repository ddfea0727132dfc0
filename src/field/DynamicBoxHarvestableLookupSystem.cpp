/*
 * Rebuilds a quadtree of moving boxed harvestables through two chained jobs: one copies position,
 * radius and box of the matching entities into a flat array, the next bulk-inserts that array into
 * the tree. Both jobs work on members through raw pointers, so the main thread must wait for
 * DependencyHandle before it touches the array or the tree.
 */
#include "field/DynamicBoxHarvestableLookupSystem.h"

#include "engine/ecs/EntityManager.h"
#include "field/components/BoxData.h"
#include "field/components/Dynamic_Tag.h"
#include "field/components/HarvestableData.h"
#include "field/components/RadiusData.h"
#include "world/hybrid_transformations/Position2D.h"

namespace Field::Systems {

using HybridTransformations::Position2D;
using Element = DynamicHarvestableTree::Element;

void DynamicBoxHarvestableLookupSystem::OnCreate() {
    _lookup = DynamicHarvestableTree(HarvestableLookupMaxDepth, HarvestableLookupMaxElementsPerLeaf,
                                     InitialCapacity);
    _elements.reserve(InitialCapacity);
    _harvestableQuery = GetEntityQuery(
        ECS::EntityQueryBuilder().WithAllRO<HarvestableData, Dynamic_Tag, Position2D, RadiusData, BoxData>());
}

void DynamicBoxHarvestableLookupSystem::OnUpdate() {
    // Jobs of the last update may still be using _elements and _lookup; the resize below could
    // move the array under them.
    DependencyHandle.Complete();
    const int count = _harvestableQuery.CalculateEntityCount();
    _elements.resize(static_cast<std::size_t>(count));
    Element* out = _elements.data();
    // A handful of sheaves: one job fills the array.
    const ECS::JobHandle fill = _harvestableQuery.Schedule(
        [out](ECS::Entity e, int index, const Position2D& position, const RadiusData& radius,
              const BoxData& box) {
            out[index] = Element{position.Value, radius.Value, HarvestableQuadBoxData{e, box.Value}};
        },
        Dependency);
    DynamicHarvestableTree* tree = &_lookup;
    const ECS::JobHandle insert = ECS::Jobs::Schedule(
        [tree, out, count] {
            tree->ClearAndBulkInsert({out, static_cast<std::size_t>(count)});
        },
        fill);
    // The old handle is complete by now, so the combined one in effect waits for insert, and
    // through it for fill.
    DependencyHandle = ECS::JobHandle::CombineDependencies(DependencyHandle, insert);
    Dependency = DependencyHandle;
}

void DynamicBoxHarvestableLookupSystem::OnDestroy() {
    // The insert job writes to the tree, so it must end before the storage is freed.
    DependencyHandle.Complete();
    if (_lookup.IsCreated()) _lookup.Dispose();
}

} // namespace Field::Systems
