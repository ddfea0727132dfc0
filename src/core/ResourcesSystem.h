#pragma once
// The two running totals every harvest percentage is computed from: the value
// of every plant placed on the current field, and the value mowed from it by
// all harvesters in this match (sheaves picked up do not count); beside them the
// number of plants placed (what one frame can collect at most). All are
// cleared when the main menu is entered. The system only holds the totals and
// its subscriptions; it switches itself off at creation and never updates.
#include "engine/ecs/SystemBase.h"
#include "engine/rx/Subscription.h"
#include "world/AfterSimulationGroup.h"

#include <cstdint>
#include <vector>

namespace Core {

class ResourcesSystem : public ECS::SystemBase {
    ECS_SYSTEM(ResourcesSystem, ECS::SystemBase, "Core.ResourcesSystem");
    ECS_PLACEMENT(ECS::InGroup<EntitiesExt::AfterSimulationGroup>());

    // Adds a placed plant group's value (field generation).
    static void TrackCost(std::int64_t plantCost) { _totalPlantCost += plantCost; }
    // Adds the number of plants of a placed group (field generation).
    static void TrackPlants(std::int64_t count) { _totalPlantCount += count; }
    // Adds the value one harvester mowed in a frame (Hub.TrackTotalPlantsGatheredCost).
    static void TrackTotalPlantsGathered(std::int64_t cost) { _totalGatheredCost += cost; }
    // cost as a percentage of the field's total value; 0 while the field has none.
    static double CostToGatheredPercentage(std::int64_t cost);
    // Share of the field's value already mowed, by anyone.
    static double TotalGatheredPercentage() { return CostToGatheredPercentage(_totalGatheredCost); }
    static void ResetToInitialState() {
        _totalPlantCost = 0;
        _totalGatheredCost = 0;
        _totalPlantCount = 0;
    }
    static std::int64_t TotalPlantCost() { return _totalPlantCost; }
    static std::int64_t TotalGatheredCost() { return _totalGatheredCost; }
    static std::int64_t TotalPlantCount() { return _totalPlantCount; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<Rx::Subscription> _subs;

    static inline std::int64_t _totalPlantCost = 0;
    static inline std::int64_t _totalGatheredCost = 0;
    static inline std::int64_t _totalPlantCount = 0;
};

} // namespace Core
