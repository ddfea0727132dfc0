#pragma once
// The definition of one booster kind (designer data, assets/boosters/
// boosters.json): what the pick-up looks like, how long the booster lasts, how
// rivals use it, which kinds it displaces, and the operations through which
// the kind acts on a harvester. The nine kinds derive from it; the harvester's
// stat registry reaches them as IStatBoosterKind.
//
// Section index: designer fields - properties - operations of a kind -
// helpers the kinds share.
#include "boosters/BoosterId.h"
#include "engine/ecs/Entity.h"
#include "harvesters/IStatBooster.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ECS {
class EntityManager;
}
namespace Engine {
class Scene;
class Transform;
} // namespace Engine
namespace EntitiesExt {
class EntityContainer;
}

namespace Boosters {

class BoosterLogicBase;
class BoosterReactions;
class BoosterEffect;
class IDurationBoundSound;

class BoosterBaseData : public Harvesters::IStatBoosterKind {
public:
    ~BoosterBaseData() override = default;

    // ---- designer fields, in declaration order
    // Unique text id (set through SetId, which keeps the fixed form beside it).
    std::string _id;
    // Icon of the pick-up on the field (a glyph name of the icon font).
    std::string _sprite;
    std::string _boosterNameKey;
    std::string _adsBonusTextKey;
    bool _hasAdsBonus = true;
    // Icons of the in-match booster panel and of the advert offer.
    std::string _uiIcon;
    std::string _adsBoosterUIIcon;
    // Effect attached on activation (empty: none).
    std::string _vfxPrefab;
    // Sound events played once on activation (empty: silent).
    std::vector<std::string> _activationSFXs;
    bool _playActivationSFXOnlyForPlayer = true;
    std::string _wholeDurationSFX;
    bool _playDurationSFXOnlyForPlayer = true;
    // World units.
    float _pickupRadius = 2.0f;
    // Seconds active; <= 0: permanent.
    float _duration = -1.0f;
    // Seconds added with the advert bonus.
    float _adsBonusDuration = 0.0f;
    // Probability 0..1 that a rival uses a pick-up of this kind, and its wait in seconds.
    float _aiUsageChance = 0.5f;
    float _aiUsageDelayMin = 10.0f;
    float _aiUsageDelayMax = 20.0f;
    // Kinds that conflict with this one (IncompatibleWith).
    std::vector<const BoosterBaseData*> _cannotBeUsedWhenActive;
    bool _hasVFX = false;
    bool _hasDurationSFX = false;

    // ---- properties
    // Sets the text id and its fixed form; false when it had to be cut (the loader refuses that).
    bool SetId(std::string_view id);
    const BoosterId& Id() const { return _fixedId; }
    // The kind's name in designer data ("saw", "freeze", ...).
    virtual std::string_view KindName() const = 0;
    const std::string& Sprite() const { return _sprite; }
    const std::string& UIIcon() const { return _uiIcon; }
    const std::string& AdsBoosterUIIcon() const { return _adsBoosterUIIcon; }
    const std::string& BoosterNameKey() const { return _boosterNameKey; }
    const std::string& BoosterAdsBonusTextKey() const { return _adsBonusTextKey; }
    bool HasAdsBonus() const { return _hasAdsBonus; }
    float PickupRadius() const { return _pickupRadius; }
    const std::string& VFXPrefab() const { return _vfxPrefab; }
    float AIUsageChance() const { return _aiUsageChance; }
    float AIUsageDelayMin() const { return _aiUsageDelayMin; }
    float AIUsageDelayMax() const { return _aiUsageDelayMax; }
    const std::vector<const BoosterBaseData*>& IncompatibleWith() const { return _cannotBeUsedWhenActive; }

    // ---- operations of a kind
    // True when _duration <= 0.
    bool IsPermanent() const override { return _duration <= 0.0f; }
    // Creates the booster's effect on the harvester (its behaviour, visuals, stat change).
    virtual void ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) = 0;
    // The stat operations; by default a kind changes no stat.
    void ApplyStatChange(EntitiesExt::EntityContainer& harvester,
                         Harvesters::IStatBooster& booster) override {}
    void ResetToInitialStateStats(EntitiesExt::EntityContainer& harvester,
                                  Harvesters::HarvesterMachine& machine) override {}
    void ResetBeforeRecomputeValues(EntitiesExt::EntityContainer& harvester,
                                    Harvesters::HarvesterMachine& machine) override {}
    // Extra clean-up when one booster of this kind is removed (not on a clear-all).
    virtual void OnBoosterRemoved(EntitiesExt::EntityContainer& harvester) {}
    // False forbids further spawning of this kind in the match (user: the user's harvester).
    virtual bool SpawnConditionsMet(ECS::Entity user, ECS::EntityManager& entityManager) const {
        return true;
    }
    // Refreshes the attached booster of this kind on the harvester (full duration again).
    virtual void RefreshBooster(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus);
    // False when the harvester is dead; otherwise true, asking for a refresh exactly
    // when a booster of this kind is already attached.
    virtual bool CanBeUsed(const BoosterReactions& reactions, bool& shouldRefreshDuration) const;
    // Plays the activation sounds (nothing when none are set, or only-for-player and a rival).
    virtual void PlayActivationSFX(const BoosterReactions& reactions) const;
    // _duration, plus _adsBonusDuration with the bonus.
    float GetDuration(bool applyAdsBonus) const {
        return applyAdsBonus ? _duration + _adsBonusDuration : _duration;
    }

    // How the kind's sounds are played; the sound layer fills it (null, or empty members: silent).
    struct SoundHooks {
        // Plays one activation sound event at a harvester.
        std::function<void(const std::string& audioEvent, Harvesters::HarvesterMachine& at)> Play;
        // Starts a sound event that follows a transform and returns it, or nullptr.
        std::function<IDurationBoundSound*(const std::string& audioEvent, Engine::Transform& at)>
            StartDuration;
        // Raises the user's engine sound by an extra pitch (0: back to normal).
        std::function<void(float extraPitch)> SetEngineExtraPitch;
    };
    void SetSoundHooks(const SoundHooks* hooks) { _sounds = hooks; }

    // The reactions and the machine of a harvester's entity container (nullptr when it has none).
    static BoosterReactions* ReactionsOf(const EntitiesExt::EntityContainer& harvester);
    static Harvesters::HarvesterMachine* MachineOf(const EntitiesExt::EntityContainer& harvester);

protected:
    // ---- helpers the kinds share
    // Takes the booster behaviour of template prefab from the scene's pool, finalises it on the
    // harvester, then attaches the kind's effect (and duration sound). Returns it.
    BoosterLogicBase& AttachBoosterWithVFX(EntitiesExt::EntityContainer& harvester, const std::string& prefab,
                                           bool applyAdsBonus);
    // The same from the auto-returning pool.
    BoosterLogicBase& AttachAutoBoosterWithVFX(EntitiesExt::EntityContainer& harvester,
                                               const std::string& prefab, bool applyAdsBonus);
    // Pool and finalise only.
    BoosterLogicBase& AttachBoosterNoVFX(EntitiesExt::EntityContainer& harvester, const std::string& prefab,
                                         bool applyAdsBonus);
    // Takes the behaviour without attaching it anywhere (its kind set to this one).
    BoosterLogicBase& TakeBooster(EntitiesExt::EntityContainer& harvester, const std::string& prefab,
                                  bool autoPool);
    // Parents the booster to the harvester, adds it to the reactions (its stat change), Init.
    void FinalizeBooster(BoosterLogicBase& booster, EntitiesExt::EntityContainer& harvester,
                         bool applyAdsBonus);
    // An effect of _vfxPrefab on the booster's effect anchor, then the duration sound.
    void AttachFXToBooster(BoosterReactions& reactions, BoosterLogicBase& booster, bool applyAdsBonus);
    void GenerateDurationSFXFor(BoosterReactions& reactions, BoosterLogicBase& booster, bool applyAdsBonus);
    // An effect of template prefab from the auto-returning pool; nullptr for an empty name.
    static BoosterEffect* TakeEffect(Engine::Scene& scene, const std::string& prefab);

    const SoundHooks* _sounds = nullptr;

private:
    BoosterId _fixedId;
};

} // namespace Boosters
