#pragma once
// For every harvestable detector with circles: the plants and the sheaves each circle touches,
// with duplicates removed, into its hit buffer.
#include "detection/CircleDetectionSystem.h"
#include "engine/ecs/EntityQuery.h"
#include "field/HarvestableQuadData.h"

#include <vector>

namespace Field::Systems {
class StaticHarvestableLookupSystem;
class DynamicBoxHarvestableLookupSystem;
} // namespace Field::Systems

namespace Detection::Systems {

class HarvestableCircleDetectionSystem : public CircleDetectionSystem {
    ECS_SYSTEM(HarvestableCircleDetectionSystem, CircleDetectionSystem,
               "Detection.Systems.HarvestableCircleDetectionSystem");

    Field::Systems::StaticHarvestableLookupSystem* StaticLookupSystem = nullptr;
    Field::Systems::DynamicBoxHarvestableLookupSystem* DynamicLookupSystem = nullptr;
    const Field::StaticHarvestableTree& StaticLookup() const;
    const Field::DynamicHarvestableTree& DynamicBoxLookup() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EntityQuery _detectors;
    std::vector<ECS::Entity> _jobDetectors;
};

} // namespace Detection::Systems
