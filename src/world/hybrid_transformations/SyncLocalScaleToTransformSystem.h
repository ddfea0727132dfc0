/*
 * Declares a write-back system that takes its registry access and job scheduling from
 * SyncSystemBase and adds only its query and the setter to apply, both supplied in the two
 * overrides.
 */
#pragma once
// LocalScale -> transform local scale, after the simulation.
#include "world/AfterSimulationGroup.h"
#include "world/hybrid_transformations/SyncSystemBase.h"

namespace HybridTransformations {

class SyncLocalScaleToTransformSystem : public SyncSystemBase {
    ECS_SYSTEM(SyncLocalScaleToTransformSystem, SyncSystemBase,
               "HybridTransformations.SyncLocalScaleToTransformSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>());

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace HybridTransformations
