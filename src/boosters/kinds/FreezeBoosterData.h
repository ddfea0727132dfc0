#pragma once
// Freeze: every other living harvester stops (speed multiplied by 0) for the
// duration, wrapped in ice; the activator carries a positive freeze that changes
// nothing. A harvester frozen again keeps one freeze, with the new duration. A
// rival's freeze stops the user too.
#include "boosters/BoosterBaseData.h"

namespace Boosters {

class FreezeBooster;

class FreezeBoosterData : public BoosterBaseData {
public:
    std::string _boosterPrefab;
    // Effect on each frozen harvester.
    std::string _freezeVfxPrefab;

    std::string_view KindName() const override { return "freeze"; }
    // False when dead or when a kind it lists as incompatible is attached; never a refresh.
    bool CanBeUsed(const BoosterReactions& reactions, bool& shouldRefreshDuration) const override;
    void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) override;
    void ApplyStatChange(EntitiesExt::EntityContainer& harvester, Harvesters::IStatBooster& booster) override;
    void ResetBeforeRecomputeValues(EntitiesExt::EntityContainer& harvester,
                                    Harvesters::HarvesterMachine& machine) override;
    void ResetToInitialStateStats(EntitiesExt::EntityContainer& harvester,
                                  Harvesters::HarvesterMachine& machine) override;

private:
    FreezeBooster& TakeFreeze(EntitiesExt::EntityContainer& harvester, bool positive);
};

} // namespace Boosters
