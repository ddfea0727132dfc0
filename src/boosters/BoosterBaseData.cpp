/*
 * Carries out the steps that booster kinds share when they put a booster on a harvester. A
 * behaviour is taken from the scene's pool and marked with this kind, then parented, registered
 * with the harvester's reactions and initialised, and finally given its visual effect and duration
 * sound. A harvester without BoosterReactions still gets the behaviour, but no registration and no
 * effects. Sounds go through the hooks in _sounds, and a missing hook means silence.
 */
#include "boosters/BoosterBaseData.h"

#include "boosters/BoosterEffect.h"
#include "boosters/BoosterLogicBase.h"
#include "boosters/BoosterReactions.h"
#include "boosters/IDurationBoundSound.h"
#include "engine/scene/ObjectPooler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "world/EntityContainer.h"

namespace Boosters {

// The whole text is stored even when the fixed form had to be cut, so after a false result the two
// differ and the caller must reject the definition, as ReadBase does.
bool BoosterBaseData::SetId(std::string_view id) {
    _id = std::string(id);
    return _fixedId.Assign(id);
}

BoosterReactions* BoosterBaseData::ReactionsOf(const EntitiesExt::EntityContainer& harvester) {
    return harvester.Object().GetComponent<BoosterReactions>();
}

Harvesters::HarvesterMachine* BoosterBaseData::MachineOf(const EntitiesExt::EntityContainer& harvester) {
    return harvester.Object().GetComponent<Harvesters::HarvesterMachine>();
}

void BoosterBaseData::RefreshBooster(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) {
    if (BoosterReactions* reactions = ReactionsOf(harvester)) reactions->RefreshBooster(*this, applyAdsBonus);
}

bool BoosterBaseData::CanBeUsed(const BoosterReactions& reactions, bool& shouldRefreshDuration) const {
    // Cleared before the dead check, so a refusal never leaves a stale request to refresh in the
    // caller's variable.
    shouldRefreshDuration = false;
    if (reactions.IsDead()) return false;
    shouldRefreshDuration = reactions.HasBoosterAttached(*this);
    return true;
}

void BoosterBaseData::PlayActivationSFX(const BoosterReactions& reactions) const {
    // The hook itself is tested as well as the pointer, because calling an empty std::function
    // throws std::bad_function_call.
    if (_activationSFXs.empty() || _sounds == nullptr || !_sounds->Play) return;
    if (_playActivationSFXOnlyForPlayer && !reactions.IsPlayer()) return;
    for (const std::string& audioEvent : _activationSFXs)
        _sounds->Play(audioEvent, reactions.Harvester());
}

BoosterLogicBase& BoosterBaseData::TakeBooster(EntitiesExt::EntityContainer& harvester,
                                               const std::string& prefab, bool autoPool) {
    Engine::ObjectPooler& pooler = harvester.GetScene().Pooler();
    BoosterLogicBase& booster =
        autoPool ? pooler.AutoPool<BoosterLogicBase>(prefab) : pooler.Pool<BoosterLogicBase>(prefab);
    // Set at each take, before the booster is attached or initialised, since a pooled instance may
    // have served another kind earlier.
    booster._boosterData = this;
    return booster;
}

void BoosterBaseData::FinalizeBooster(BoosterLogicBase& booster, EntitiesExt::EntityContainer& harvester,
                                      bool applyAdsBonus) {
    // The order matters: Init runs last, when the booster already has its parent and, if the
    // harvester has reactions, is already registered with them.
    booster.AttachTo(harvester.Object().GetTransform());
    if (BoosterReactions* reactions = ReactionsOf(harvester)) reactions->AddBooster(booster);
    booster.Init(applyAdsBonus);
}

BoosterLogicBase& BoosterBaseData::AttachBoosterWithVFX(EntitiesExt::EntityContainer& harvester,
                                                        const std::string& prefab, bool applyAdsBonus) {
    BoosterLogicBase& booster = TakeBooster(harvester, prefab, false);
    FinalizeBooster(booster, harvester, applyAdsBonus);
    // The effects need the reactions because the player-only test of the duration sound reads
    // them.
    if (BoosterReactions* reactions = ReactionsOf(harvester))
        AttachFXToBooster(*reactions, booster, applyAdsBonus);
    return booster;
}

BoosterLogicBase& BoosterBaseData::AttachAutoBoosterWithVFX(EntitiesExt::EntityContainer& harvester,
                                                            const std::string& prefab, bool applyAdsBonus) {
    BoosterLogicBase& booster = TakeBooster(harvester, prefab, true);
    FinalizeBooster(booster, harvester, applyAdsBonus);
    if (BoosterReactions* reactions = ReactionsOf(harvester))
        AttachFXToBooster(*reactions, booster, applyAdsBonus);
    return booster;
}

BoosterLogicBase& BoosterBaseData::AttachBoosterNoVFX(EntitiesExt::EntityContainer& harvester,
                                                      const std::string& prefab, bool applyAdsBonus) {
    BoosterLogicBase& booster = TakeBooster(harvester, prefab, false);
    FinalizeBooster(booster, harvester, applyAdsBonus);
    return booster;
}

void BoosterBaseData::AttachFXToBooster(BoosterReactions& reactions, BoosterLogicBase& booster,
                                        bool applyAdsBonus) {
    // An empty _vfxPrefab only skips the visual effect; the duration sound is still tried.
    if (BoosterEffect* effect = TakeEffect(booster.GetScene(), _vfxPrefab)) booster.AttachVFX(*effect);
    GenerateDurationSFXFor(reactions, booster, applyAdsBonus);
}

void BoosterBaseData::GenerateDurationSFXFor(BoosterReactions& reactions, BoosterLogicBase& booster,
                                             bool applyAdsBonus) {
    if (!_hasDurationSFX || _sounds == nullptr || !_sounds->StartDuration || _wholeDurationSFX.empty())
        return;
    if (_playDurationSFXOnlyForPlayer && !reactions.IsPlayer()) return;
    // The sound gets the same length as the booster: with _duration 10 and _adsBonusDuration 5
    // that is 15 seconds with the bonus and 10 without. A null result from the hook attaches
    // nothing.
    if (IDurationBoundSound* sound = _sounds->StartDuration(_wholeDurationSFX, booster.FXTargetTrm()))
        booster.AttachSFX(*sound, GetDuration(applyAdsBonus));
}

BoosterEffect* BoosterBaseData::TakeEffect(Engine::Scene& scene, const std::string& prefab) {
    if (prefab.empty()) return nullptr;
    return &scene.Pooler().AutoPool<BoosterEffect>(prefab);
}

} // namespace Boosters
