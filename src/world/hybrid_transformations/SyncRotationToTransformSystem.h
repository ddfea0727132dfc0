/*
 * Declares the rotation write-back, which supplies a query and a setter while SyncSystemBase does
 * the per-entity checks and schedules the job.
 */
#pragma once
// Rotation -> transform world rotation, after the simulation.
#include "world/AfterSimulationGroup.h"
#include "world/hybrid_transformations/SyncSystemBase.h"

namespace HybridTransformations {

class SyncRotationToTransformSystem : public SyncSystemBase {
    ECS_SYSTEM(SyncRotationToTransformSystem, SyncSystemBase,
               "HybridTransformations.SyncRotationToTransformSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>());

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace HybridTransformations
