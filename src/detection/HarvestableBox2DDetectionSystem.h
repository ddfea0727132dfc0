#pragma once
// For every harvestable detector with boxes: the plants each box touches (from the plant index),
// then the sheaves (from the sheaf index), each with duplicates removed, into its hit buffer.
#include "detection/Box2DDetectionSystem.h"
#include "engine/ecs/EntityQuery.h"
#include "field/HarvestableQuadData.h"

#include <vector>

namespace Field::Systems {
class StaticHarvestableLookupSystem;
class DynamicBoxHarvestableLookupSystem;
} // namespace Field::Systems

namespace Detection::Systems {

class HarvestableBox2DDetectionSystem : public Box2DDetectionSystem {
    ECS_SYSTEM(HarvestableBox2DDetectionSystem, Box2DDetectionSystem,
               "Detection.Systems.HarvestableBox2DDetectionSystem");

    Field::Systems::StaticHarvestableLookupSystem* StaticLookupSystem = nullptr;
    Field::Systems::DynamicBoxHarvestableLookupSystem* DynamicBoxLookupSystem = nullptr;
    const Field::StaticHarvestableTree& StaticLookup() const;
    const Field::DynamicHarvestableTree& DynamicBoxLookup() const;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ECS::EntityQuery _detectors;
    std::vector<ECS::Entity> _plantJobDetectors;
    std::vector<ECS::Entity> _sheafJobDetectors;
};

} // namespace Detection::Systems
