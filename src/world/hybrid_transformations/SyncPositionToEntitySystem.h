#pragma once
// Transform world position (plus SyncPositionOffset) -> Position, before the simulation.
#include "world/BeforeSimulationGroup.h"
#include "world/hybrid_transformations/SyncSystemBase.h"

namespace HybridTransformations {

class SyncPositionToEntitySystem : public SyncSystemBase {
    ECS_SYSTEM(SyncPositionToEntitySystem, SyncSystemBase,
               "HybridTransformations.SyncPositionToEntitySystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::BeforeSimulationGroup>());

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace HybridTransformations
