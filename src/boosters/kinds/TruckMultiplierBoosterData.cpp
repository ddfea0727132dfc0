/*
 * Makes each truck count for more and shortens the trail to match, optionally changing the trucks'
 * model. Applying it multiplies the amount per truck and computes the shorter trail from the
 * current one, so a second application would shrink the trail again; SpawnConditionsMet therefore
 * refuses a user who already carries it.
 */
#include "boosters/kinds/TruckMultiplierBoosterData.h"

#include "boosters/BoosterReactions.h"
#include "engine/ecs/EntityManager.h"
#include "harvesters/HarvesterMachine.h"

namespace Boosters {

void TruckMultiplierBoosterData::ActivateBoosterFor(EntitiesExt::EntityContainer& harvester,
                                                    bool applyAdsBonus) {
    AttachBoosterNoVFX(harvester, _boosterPrefab, applyAdsBonus);
    if (const BoosterReactions* reactions = ReactionsOf(harvester)) PlayActivationSFX(*reactions);
}

void TruckMultiplierBoosterData::ApplyStatChange(EntitiesExt::EntityContainer& harvester,
                                                 Harvesters::IStatBooster&) {
    Harvesters::HarvesterMachine* m = MachineOf(harvester);
    if (m == nullptr) return;
    m->SetAmountPerTruckMultiplier(m->AmountPerTruckMultiplier() * _multiplier);
    // Rounded up so that no load is lost: 7 trucks at a multiplier of 2 leave (7 + 1) / 2 = 4. The
    // count is taken before the trail shrinks, and only those trucks are animated to the new
    // model.
    const int keep = TrucksKept(m->TrailCount(), _multiplier);
    if (!_truckModelOverridePrefab.empty() && m->CurrentTruckModelPrefab() != _truckModelOverridePrefab) {
        m->SetCurrentTruckModelPrefab(_truckModelOverridePrefab);
        m->AnimateTrucksToModel(keep, _truckModelOverridePrefab, {});
    }
    m->ShortenTrailTo(keep);
}

void TruckMultiplierBoosterData::ResetToInitialStateStats(EntitiesExt::EntityContainer&,
                                                          Harvesters::HarvesterMachine& machine) {
    machine.SetAmountPerTruckMultiplier(1);
    // The trucks still on the trail go back to the skin's body with the new ones.
    if (machine.CurrentTruckModelPrefab() != machine.TruckTrailDefaultModel()) {
        machine.SetCurrentTruckModelPrefab(machine.TruckTrailDefaultModel());
        machine.AnimateTrucksToModel(machine.TrailCount(), machine.TruckTrailDefaultModel(), {});
    }
}

bool TruckMultiplierBoosterData::SpawnConditionsMet(ECS::Entity user,
                                                    ECS::EntityManager& entityManager) const {
    // A user without an entity or reactions cannot be carrying the booster, so spawning is
    // allowed.
    if (!entityManager.Exists(user) || !entityManager.HasComponent<BoosterReactions>(user)) return true;
    const BoosterReactions* reactions = entityManager.GetComponentObject<BoosterReactions>(user);
    return reactions == nullptr || !reactions->HasBoosterAttached(*this);
}

} // namespace Boosters
