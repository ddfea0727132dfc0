#pragma once
// The index of the harvestables that move and have a box (the dropped sheaves), rebuilt in every
// frame in which any exists. When the last one is gone the system stops and the index keeps its
// last content; users of hits filter those stale entries.
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"
#include "field/HarvestableQuadData.h"
#include "field/StaticHarvestableLookupSystem.h"
#include "world/BeforeSimulationGroup.h"
#include "world/hybrid_transformations/SyncPositionToEntitySystem.h"

#include <vector>

namespace Field::Systems {

class DynamicBoxHarvestableLookupSystem : public ECS::SystemBase {
    ECS_SYSTEM(DynamicBoxHarvestableLookupSystem, ECS::SystemBase,
               "Field.Systems.DynamicBoxHarvestableLookupSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::BeforeSimulationGroup>()
                      .After<StaticHarvestableLookupSystem>()
                      .Before<HybridTransformations::SyncPositionToEntitySystem>());

    static constexpr int InitialCapacity = HarvestableLookupInitialCapacity;

    // The index; read it only from jobs scheduled after DependencyHandle (or after completing it).
    const DynamicHarvestableTree& Lookup() const { return _lookup; }
    // Completes when the index is built. Readers combine their dependency with it.
    ECS::JobHandle DependencyHandle;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    DynamicHarvestableTree _lookup;
    ECS::EntityQuery _harvestableQuery;
    std::vector<DynamicHarvestableTree::Element> _elements;
};

} // namespace Field::Systems
