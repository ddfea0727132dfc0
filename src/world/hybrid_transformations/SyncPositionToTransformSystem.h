/*
 * Declares the position write-back, whose OnCreate has to run before OnUpdate because it fetches
 * the registry and sets up the query for the tag and Position.
 */
#pragma once
// Position -> transform world position, after the simulation.
#include "world/AfterSimulationGroup.h"
#include "world/hybrid_transformations/SyncSystemBase.h"

namespace HybridTransformations {

class SyncPositionToTransformSystem : public SyncSystemBase {
    ECS_SYSTEM(SyncPositionToTransformSystem, SyncSystemBase,
               "HybridTransformations.SyncPositionToTransformSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>());

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace HybridTransformations
