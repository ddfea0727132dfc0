#pragma once
// Truck multiplier: every truck holds _multiplier times as much, and the trail
// shrinks to match (the harvest it held rides in fewer, fuller trucks).
// Permanent by default: applied once, undone when all the harvester's boosters
// are cleared; spawning stops once the user's harvester carries it.
#include "boosters/BoosterBaseData.h"

namespace Boosters {

class TruckMultiplierBoosterData : public BoosterBaseData {
public:
    int _multiplier = 2;
    std::string _boosterPrefab;
    // Truck body worn while it lasts (empty: the harvester's own).
    std::string _truckModelOverridePrefab;

    // Trucks kept of count when each holds multiplier loads: count / multiplier rounded up.
    static int TrucksKept(int count, int multiplier) {
        return multiplier <= 1 ? count : (count + multiplier - 1) / multiplier;
    }

    std::string_view KindName() const override { return "truckMultiplier"; }
    void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) override;
    void ApplyStatChange(EntitiesExt::EntityContainer& harvester, Harvesters::IStatBooster& booster) override;
    void ResetToInitialStateStats(EntitiesExt::EntityContainer& harvester,
                                  Harvesters::HarvesterMachine& machine) override;
    bool SpawnConditionsMet(ECS::Entity user, ECS::EntityManager& entityManager) const override;
};

} // namespace Boosters
