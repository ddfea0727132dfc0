#pragma once
// Mega reel: the harvester's reel is forced to _reelLevel (the widest by
// default) while it lasts.
#include "boosters/BoosterBaseData.h"

namespace Boosters {

class MegaReelBoosterData : public BoosterBaseData {
public:
    int _reelLevel = 4;
    std::string _boosterPrefab;

    std::string_view KindName() const override { return "megaReel"; }
    void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) override;
    void ApplyStatChange(EntitiesExt::EntityContainer& harvester, Harvesters::IStatBooster& booster) override;
    void ResetBeforeRecomputeValues(EntitiesExt::EntityContainer& harvester,
                                    Harvesters::HarvesterMachine& machine) override;
    void ResetToInitialStateStats(EntitiesExt::EntityContainer& harvester,
                                  Harvesters::HarvesterMachine& machine) override;
};

} // namespace Boosters
