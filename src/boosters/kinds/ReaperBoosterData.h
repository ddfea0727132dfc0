#pragma once
// Reaper: a one-shot harvest of every plant within _gatheringRadius of the
// harvester (× _extraRadiusMultiplier with the advert bonus). No longer offered
// once the harvesters together gathered _preventSpawnIfGatheredPercentageAbove
// percent of the field's value.
#include "boosters/BoosterBaseData.h"

namespace Boosters {

class ReaperBoosterData : public BoosterBaseData {
public:
    std::string _boosterPrefab;
    float _gatheringRadius = 25.0f;
    float _extraRadiusMultiplier = 1.1f;
    // Percent.
    float _preventSpawnIfGatheredPercentageAbove = 60.0f;

    float Radius(bool applyAdsBonus) const {
        return applyAdsBonus ? _gatheringRadius * _extraRadiusMultiplier : _gatheringRadius;
    }
    // Whether gathered of total (plant values) is still below the limit.
    bool BelowSpawnLimit(std::int64_t gathered, std::int64_t total) const;

    std::string_view KindName() const override { return "reaper"; }
    // Not when dead; never a refresh (a new reaper replaces the old).
    bool CanBeUsed(const BoosterReactions& reactions, bool& shouldRefreshDuration) const override;
    void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) override;
    bool SpawnConditionsMet(ECS::Entity user, ECS::EntityManager& entityManager) const override;
};

} // namespace Boosters
