#pragma once
// UpDirection -> transform world rotation, after the simulation: the transform keeps facing world +z and its
// up axis becomes UpDirection without its z part.
#include "world/AfterSimulationGroup.h"
#include "world/hybrid_transformations/SyncSystemBase.h"

namespace HybridTransformations {

class SyncUpToTransformSystem : public SyncSystemBase {
    ECS_SYSTEM(SyncUpToTransformSystem, SyncSystemBase, "HybridTransformations.SyncUpToTransformSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>());

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

} // namespace HybridTransformations
