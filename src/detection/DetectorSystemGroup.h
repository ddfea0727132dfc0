#pragma once
// The detectors: cleared, box and circle detection, entry/exit filtering, after
// this frame's detector positions have been copied in. The group only runs
// while a match is played; the game flow switches it with the match.
#include "core/IInGameSystem.h"
#include "engine/ecs/ComponentSystemGroup.h"
#include "world/BeforeSimulationGroup.h"
#include "world/hybrid_transformations/SyncPositionToEntitySystem.h"

namespace Detection {

class DetectorSystemGroup : public ECS::ComponentSystemGroup, public Core::IInGameSystem {
    ECS_SYSTEM(DetectorSystemGroup, ECS::ComponentSystemGroup, "Detection.DetectorSystemGroup");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::BeforeSimulationGroup>()
                      .After<HybridTransformations::SyncPositionToEntitySystem>());
};

} // namespace Detection
