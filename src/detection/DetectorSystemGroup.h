#pragma once
// The detectors: cleared, box and circle detection, entry/exit filtering, after
// this frame's detector positions have been copied in.
#include "engine/ecs/ComponentSystemGroup.h"
#include "world/BeforeSimulationGroup.h"
#include "world/hybrid_transformations/SyncPositionToEntitySystem.h"

namespace Detection {

class DetectorSystemGroup : public ECS::ComponentSystemGroup {
    ECS_SYSTEM(DetectorSystemGroup, ECS::ComponentSystemGroup, "Detection.DetectorSystemGroup");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::BeforeSimulationGroup>()
                      .After<HybridTransformations::SyncPositionToEntitySystem>());
};

} // namespace Detection
