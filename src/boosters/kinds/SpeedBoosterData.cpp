/*
 * Makes a harvester drive faster and, for the player's own machine, raises the engine pitch. The
 * speed factor is multiplied into the value already there, so it relies on the reset to 1 that
 * precedes a recomputation. The pitch takes a separate path: set on activation, cleared on removal
 * or full reset.
 */
#include "boosters/kinds/SpeedBoosterData.h"

#include "boosters/BoosterReactions.h"
#include "harvesters/HarvesterMachine.h"
#include "world/EntityContainer.h"

namespace Boosters {

void SpeedBoosterData::ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) {
    AttachBoosterWithVFX(harvester, _speedBoosterPrefab, applyAdsBonus);
    if (const BoosterReactions* reactions = ReactionsOf(harvester)) PlayActivationSFX(*reactions);
    SetPitch(harvester, _extraPitch);
}

void SpeedBoosterData::ApplyStatChange(EntitiesExt::EntityContainer& harvester, Harvesters::IStatBooster&) {
    // Multiplying instead of assigning lets factors add up: starting from 1, two applications of
    // 1.25 give 1.5625.
    if (Harvesters::HarvesterMachine* m = MachineOf(harvester))
        m->SetSpeedMultiplier(m->SpeedMultiplier() * _multiplierValue);
}

void SpeedBoosterData::ResetBeforeRecomputeValues(EntitiesExt::EntityContainer&,
                                                  Harvesters::HarvesterMachine& machine) {
    machine.SetSpeedMultiplier(1.0f);
}

void SpeedBoosterData::ResetToInitialStateStats(EntitiesExt::EntityContainer& harvester,
                                                Harvesters::HarvesterMachine& machine) {
    machine.SetSpeedMultiplier(1.0f);
    SetPitch(harvester, 0.0f);
}

void SpeedBoosterData::OnBoosterRemoved(EntitiesExt::EntityContainer& harvester) {
    SetPitch(harvester, 0.0f);
}

void SpeedBoosterData::SetPitch(EntitiesExt::EntityContainer& harvester, float pitch) const {
    // Only the user's engine sound changes pitch.
    const Harvesters::HarvesterMachine* m = MachineOf(harvester);
    // The pitch hook itself may be unset, so it is tested along with its owner.
    if (m == nullptr || !m->IsPlayer() || _sounds == nullptr || !_sounds->SetEngineExtraPitch) return;
    _sounds->SetEngineExtraPitch(pitch);
}

} // namespace Boosters
