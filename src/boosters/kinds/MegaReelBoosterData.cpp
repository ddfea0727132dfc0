/*
 * Forces the reel to a fixed level through the machine's override. Activation only attaches the
 * booster and plays the sound; the level is set in ApplyStatChange and taken back by the two
 * resets, which write -1 to the override and then update the reel.
 */
#include "boosters/kinds/MegaReelBoosterData.h"

#include "boosters/BoosterReactions.h"
#include "harvesters/HarvesterMachine.h"

namespace Boosters {

void MegaReelBoosterData::ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) {
    AttachBoosterWithVFX(harvester, _boosterPrefab, applyAdsBonus);
    if (const BoosterReactions* reactions = ReactionsOf(harvester)) PlayActivationSFX(*reactions);
}

void MegaReelBoosterData::ApplyStatChange(EntitiesExt::EntityContainer& harvester,
                                          Harvesters::IStatBooster&) {
    Harvesters::HarvesterMachine* m = MachineOf(harvester);
    // A repeated call with the level already in force leaves the reel alone.
    if (m == nullptr || m->OverrideReelLevel() == _reelLevel) return;
    m->SetOverrideReelLevel(_reelLevel);
    m->UpdateReelLevel(false);
}

void MegaReelBoosterData::ResetBeforeRecomputeValues(EntitiesExt::EntityContainer&,
                                                     Harvesters::HarvesterMachine& machine) {
    machine.SetOverrideReelLevel(-1);
    machine.UpdateReelLevel(false);
}

void MegaReelBoosterData::ResetToInitialStateStats(EntitiesExt::EntityContainer&,
                                                   Harvesters::HarvesterMachine& machine) {
    machine.SetOverrideReelLevel(-1);
    // Passes true here, where the reset before a recompute passes false.
    machine.UpdateReelLevel(true);
}

} // namespace Boosters
