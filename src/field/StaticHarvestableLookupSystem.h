#pragma once
// The index of every harvestable that does not move (the plants). It is rebuilt only in a frame
// in which a RebuildHarvestableRequest entity exists: the field generator queues one per filled
// group, so a whole field costs one bulk insert in the frame after generation. Plants harvested
// later stay in the index as stale entries (users of hits filter them) until they are a quarter of
// it; then one pass drops them, leaving the rest where they were.
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/SystemBase.h"
#include "field/HarvestableQuadData.h"
#include "world/BeforeSimulationGroup.h"
#include "world/hybrid_transformations/SyncPositionToEntitySystem.h"

#include <vector>

namespace ECS {
class BeginSimulationEntityCommandBufferSystem;
}

namespace Field::Systems {

class StaticHarvestableLookupSystem : public ECS::SystemBase {
    ECS_SYSTEM(StaticHarvestableLookupSystem, ECS::SystemBase, "Field.Systems.StaticHarvestableLookupSystem");
    // After the begin-frame playback (first in the group), before the detectors.
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::BeforeSimulationGroup>()
                      .Before<HybridTransformations::SyncPositionToEntitySystem>());

    static constexpr int InitialCapacity = HarvestableLookupInitialCapacity;

    // The index; read it only from jobs scheduled after DependencyHandle (or after completing it).
    const StaticHarvestableTree& Lookup() const { return _lookup; }
    // Completes when the index is built. Readers combine their dependency with it.
    ECS::JobHandle DependencyHandle;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Drops the harvested plants from the index once enough of them are stale.
    void DropHarvested();

    ECS::BeginSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    StaticHarvestableTree _lookup;
    ECS::EntityQuery _harvestableQuery;
    ECS::EntityQuery _rebuildQuery;
    // The fill job's array, kept between rebuilds.
    std::vector<StaticHarvestableTree::Element> _elements;
    std::vector<ECS::Entity> _requests;
};

} // namespace Field::Systems
