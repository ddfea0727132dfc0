/*
 * Declares the system that reads rotations from transforms; it shares the registry snapshot and
 * per-hierarchy scheduling of SyncSystemBase with the other sync systems.
 */
#pragma once
// Transform world rotation -> Rotation, before the simulation.
#include "world/BeforeSimulationGroup.h"
#include "world/hybrid_transformations/SyncSystemBase.h"

namespace HybridTransformations {

class SyncRotationToEntitySystem : public SyncSystemBase {
    ECS_SYSTEM(SyncRotationToEntitySystem, SyncSystemBase,
               "HybridTransformations.SyncRotationToEntitySystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::BeforeSimulationGroup>());

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace HybridTransformations
