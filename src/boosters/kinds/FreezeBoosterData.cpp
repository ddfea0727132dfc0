/*
 * Spreads one activation over the field: the activator gets a positive freeze, and the other
 * living harvesters known to the tracking system get a negative one. Activation does not set the
 * speed itself; ApplyStatChange does so for negative freezes, and the two resets put the
 * multiplier back to 1. Older freezes are removed before new ones are added, so they do not pile
 * up on a harvester.
 */
#include "boosters/kinds/FreezeBoosterData.h"

#include "boosters/BoosterEffect.h"
#include "boosters/BoosterReactions.h"
#include "boosters/BoosterTrackingSystem.h"
#include "boosters/kinds/FreezeBooster.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "world/EntityContainer.h"

namespace Boosters {

// The refresh flag is cleared on every path, since activation replaces an old freeze instead of
// prolonging it.
bool FreezeBoosterData::CanBeUsed(const BoosterReactions& reactions, bool& shouldRefreshDuration) const {
    shouldRefreshDuration = false;
    if (reactions.IsDead()) return false;
    for (const BoosterBaseData* kind : IncompatibleWith())
        if (kind != nullptr && reactions.HasBoosterAttached(*kind)) return false;
    return true;
}

FreezeBooster& FreezeBoosterData::TakeFreeze(EntitiesExt::EntityContainer& harvester, bool positive) {
    auto& freeze = dynamic_cast<FreezeBooster&>(TakeBooster(harvester, _boosterPrefab, false));
    // Set on every take, because a reused freeze may still carry the sign of its last use and
    // ApplyStatChange decides by it.
    freeze.SetPositiveEffect(positive);
    freeze.AttachTo(harvester.Object().GetTransform());
    return freeze;
}

void FreezeBoosterData::ActivateBoosterFor(EntitiesExt::EntityContainer& activator, bool applyAdsBonus) {
    BoosterReactions* own = ReactionsOf(activator);
    if (own == nullptr) return;
    // Covers positive and negative freezes alike, as both are taken through this definition.
    own->RemoveAllBoostersOf(*this);
    FreezeBooster& positive = TakeFreeze(activator, true);
    own->AddBooster(positive);
    positive.Init(applyAdsBonus);

    // Without a world or a tracking system only the activator's own freeze is made.
    if (const ECS::World* world = ECS::World::DefaultGameObjectInjectionWorld)
        if (auto* tracking = world->GetExistingSystem<Systems::BoosterTrackingSystem>())
            for (BoosterReactions* other : tracking->AllActiveReactions()) {
                // Skipping own matters: the next line would otherwise remove the positive freeze
                // just added.
                if (other == own || other->IsDead()) continue;
                other->RemoveAllBoostersOf(*this);
                FreezeBooster& frozen = TakeFreeze(other->Entity(), false);
                if (BoosterEffect* ice = TakeEffect(frozen.GetScene(), _freezeVfxPrefab))
                    frozen.AttachVFX(*ice);
                frozen.Init(applyAdsBonus);
                other->AddBooster(frozen);
            }

    PlayActivationSFX(*own);
    if (BoosterEffect* burst = TakeEffect(activator.GetScene(), _vfxPrefab)) positive.AttachVFX(*burst);
}

void FreezeBoosterData::ApplyStatChange(EntitiesExt::EntityContainer& harvester,
                                        Harvesters::IStatBooster& booster) {
    const auto* freeze = dynamic_cast<const FreezeBooster*>(&booster);
    if (freeze == nullptr || freeze->PositiveEffect()) return;
    // The product is 0 whatever the multiplier was, 1.5 × 0 for example, and a later
    // multiplication cannot bring the speed back.
    if (Harvesters::HarvesterMachine* m = MachineOf(harvester))
        m->SetSpeedMultiplier(m->SpeedMultiplier() * 0.0f);
}

void FreezeBoosterData::ResetBeforeRecomputeValues(EntitiesExt::EntityContainer&,
                                                   Harvesters::HarvesterMachine& machine) {
    machine.SetSpeedMultiplier(1.0f);
}

void FreezeBoosterData::ResetToInitialStateStats(EntitiesExt::EntityContainer&,
                                                 Harvesters::HarvesterMachine& machine) {
    machine.SetSpeedMultiplier(1.0f);
}

} // namespace Boosters
