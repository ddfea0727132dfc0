#pragma once
// Turns the hits of every collector into harvest, once per frame after detection: each hit on a
// plant or a sheaf that still exists is sorted under the collector's harvester and its entity's
// destruction recorded (played back at the end of this group); then each harvester is handed its
// plants (cost of the kind each) and its sheaves (the value each carried), and asked to check its
// level. A plant inside the collectors of two harvesters goes to both; its entity is destroyed once.
#include "core/UpdateSystem.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/MultiHashMap.h"
#include "engine/ecs/SystemBase.h"
#include "field/InstancedRenderingGroup.h"
#include "world/AfterSimulationGroup.h"
#include "world/hybrid_transformations/SyncLocalScaleToTransformSystem.h"
#include "world/hybrid_transformations/SyncPositionToTransformSystem.h"
#include "world/hybrid_transformations/SyncRotationToTransformSystem.h"
#include "world/hybrid_transformations/SyncUpToTransformSystem.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace EntitiesExt {
class AfterSimulationEntityCommandBufferSystem;
}

namespace HarvestResources {

class IHarvestGatherer;

class ProcessCollectedPlantsSystem : public ECS::SystemBase {
    ECS_SYSTEM(ProcessCollectedPlantsSystem, ECS::SystemBase,
               "HarvestResources.ProcessCollectedPlantsSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>()
                      .After<Core::UpdateSystem>()
                      .After<Field::InstancedRenderingGroup>()
                      .Before<HybridTransformations::SyncUpToTransformSystem>()
                      .Before<HybridTransformations::SyncPositionToTransformSystem>()
                      .Before<HybridTransformations::SyncRotationToTransformSystem>()
                      .Before<HybridTransformations::SyncLocalScaleToTransformSystem>());

    // One collected thing, kept under its harvester's entity. 32 bytes
    struct HarvestableHitData {
        ECS::Entity Entity;
        std::int32_t DataResourceId = 0;
        glm::vec2 HitPos{0.0f};
        std::int64_t CropValue = 0;
    };

public:
    // Room for plants hits (and their destructions) under harvesters harvesters in one frame, so
    // a frame that collects that many allocates nothing.
    void ReserveCollected(std::size_t plants, std::size_t harvesters);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::AfterSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    ECS::EntityQuery _collectors;
    ECS::EntityQuery _harvesters;
    // Kept between frames so a warm frame allocates nothing; cleared at the start of each update.
    ECS::MultiHashMap<ECS::Entity, HarvestableHitData> _plantHits{4};
    ECS::MultiHashMap<ECS::Entity, HarvestableHitData> _sheafHits{4};
    std::vector<std::pair<ECS::Entity, IHarvestGatherer*>> _gatherers;
};

} // namespace HarvestResources
