#pragma once
// Speed: the harvester drives _multiplierValue times as fast while it lasts, with
// a speed trail; the user's engine sound rises by _extraPitch.
#include "boosters/BoosterBaseData.h"

namespace Boosters {

class SpeedBoosterData : public BoosterBaseData {
public:
    std::string _speedBoosterPrefab;
    float _multiplierValue = 1.25f;
    float _extraPitch = 0.3f;

    std::string_view KindName() const override { return "speed"; }
    void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) override;
    void ApplyStatChange(EntitiesExt::EntityContainer& harvester, Harvesters::IStatBooster& booster) override;
    void ResetBeforeRecomputeValues(EntitiesExt::EntityContainer& harvester,
                                    Harvesters::HarvesterMachine& machine) override;
    void ResetToInitialStateStats(EntitiesExt::EntityContainer& harvester,
                                  Harvesters::HarvesterMachine& machine) override;
    void OnBoosterRemoved(EntitiesExt::EntityContainer& harvester) override;

private:
    void SetPitch(EntitiesExt::EntityContainer& harvester, float pitch) const;
};

} // namespace Boosters
