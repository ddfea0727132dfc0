/*
 * Replaces any reaper the harvester still has with a new one and starts its sweep in the same
 * call. Whether one may spawn depends on the share of the total plant value gathered so far.
 */
#include "boosters/kinds/ReaperBoosterData.h"

#include "boosters/BoosterReactions.h"
#include "boosters/kinds/ReaperBooster.h"
#include "core/ResourcesSystem.h"
#include "world/EntityContainer.h"

namespace Boosters {

bool ReaperBoosterData::BelowSpawnLimit(std::int64_t gathered, std::int64_t total) const {
    // With no plant value there is nothing to divide by, and the limit does not apply.
    if (total <= 0) return true;
    const double percent = 100.0 * static_cast<double>(gathered) / static_cast<double>(total);
    // The limit itself is already too much: at 60, 599 of 1000 passes and 600 of 1000 does not.
    return percent < _preventSpawnIfGatheredPercentageAbove;
}

bool ReaperBoosterData::CanBeUsed(const BoosterReactions& reactions, bool& shouldRefreshDuration) const {
    shouldRefreshDuration = false;
    return !reactions.IsDead();
}

void ReaperBoosterData::ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) {
    BoosterReactions* reactions = ReactionsOf(harvester);
    if (reactions == nullptr) return;
    reactions->RemoveAllBoostersOf(*this);
    auto& reaper =
        dynamic_cast<ReaperBooster&>(AttachBoosterWithVFX(harvester, _boosterPrefab, applyAdsBonus));
    // Follows the attaching of the effect, because StartSweep scales the rings it finds on the
    // booster. By default the radius is 25, or 27.5 with the advert bonus.
    reaper.StartSweep(harvester.Entity, Radius(applyAdsBonus));
    PlayActivationSFX(*reactions);
}

bool ReaperBoosterData::SpawnConditionsMet(ECS::Entity, ECS::EntityManager&) const {
    return BelowSpawnLimit(Core::ResourcesSystem::TotalGatheredCost(),
                           Core::ResourcesSystem::TotalPlantCost());
}

} // namespace Boosters
