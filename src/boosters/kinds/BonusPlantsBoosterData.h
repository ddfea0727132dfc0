#pragma once
// Bonus plants: an instant gift of _equivalentInResult truckloads (one more with
// the advert bonus) of one of the level's plant kinds, drawn at random, with a
// patch of plants shown on the field. A second pick-up while the booster is
// still attached only refreshes it.
#include "boosters/BoosterBaseData.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace Progress {
class LevelData;
class PlantData;
} // namespace Progress

namespace Boosters {

class BonusPlantsBoosterData : public BoosterBaseData {
public:
    std::string _boosterPrefab;
    int _equivalentInResult = 3;
    int _adsBonusEquivalent = 1;
    // Where the patch effect appears, from the harvester's ground position.
    glm::vec3 _vfxPositionOffset{0.0f, 10.0f, 0.0f};

    // The harvest given: truckloads of amountPerTruck, more with the bonus.
    std::int64_t GiftAmount(std::int64_t amountPerTruck, bool applyAdsBonus) const {
        return amountPerTruck * (_equivalentInResult + (applyAdsBonus ? _adsBonusEquivalent : 0));
    }
    // One of level's plant kinds, uniformly by entry (one draw); nullptr without any.
    static const Progress::PlantData* DrawPlant(const Progress::LevelData* level);

    std::string_view KindName() const override { return "bonusPlants"; }
    void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) override;
};

} // namespace Boosters
