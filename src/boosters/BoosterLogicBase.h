#pragma once
// One active booster on a harvester: a pooled scene object that carries the
// booster's visuals and per-frame work, with an entity of its own that holds its
// countdown (DurationData, only for a positive duration). The harvester's
// BoosterReactions removes it when the countdown's Expired_Tag appears.
#include "boosters/BoosterId.h"
#include "boosters/EffectLease.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/IGenericPoolElement.h"
#include "harvesters/IStatBooster.h"
#include "world/IEntitySupplier.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Transform;
}
namespace EntitiesExt {
class EntityContainer;
}

namespace Boosters {

class BoosterBaseData;
class BoosterEffect;
class IDurationBoundSound;

class BoosterLogicBase : public Engine::Behaviour,
                         public Engine::IGenericPoolElement,
                         public Harvesters::IStatBooster,
                         public EntitiesExt::IEntitySupplier {
public:
    // ---- designer fields
    // The kind; set by the kind when it takes the behaviour from its pool.
    BoosterBaseData* _boosterData = nullptr;
    // The booster's own entity (its countdown).
    EntitiesExt::EntityContainer* _entityContainer = nullptr;
    // Effects and sounds attached to this booster, ended with it.
    std::vector<EffectLease> VFXObjects;
    std::vector<IDurationBoundSound*> AudioObjects;

    // ---- properties
    BoosterBaseData& Data() const { return *_boosterData; }
    Harvesters::IStatBoosterKind& StatKind() const override;
    bool HasAdsBonus() const { return _adsBased; }
    const BoosterId& Id() const;
    // Its entity exists and carries Expired_Tag (and it was not refreshed in this frame).
    bool IsExpired() const;
    // Seconds left on its countdown; 0 without one.
    float DurationLeft() const;

    // ---- operations
    // The transform effects and sounds attach to.
    virtual Engine::Transform& FXTargetTrm() { return GetTransform(); }
    virtual bool PositiveEffect() const { return true; }
    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override {}
    // Remembers the bonus flag and starts the countdown (only for a positive duration).
    virtual void Init(bool applyAdsBonus);
    // The full duration again, for the countdown and every bounded sound.
    virtual void Refresh(bool applyAdsBonus);
    virtual void UnPause() {}
    virtual void Pause() {}
    // Ends the booster; forced: at once, without animation.
    virtual void Remove(bool forced) = 0;

    bool IsAvailable() const override { return true; }
    void Commission() override;
    // Ends its sounds and effects, deactivates, returns to its pool.
    void Decommission() override;

    // Parents the booster to parent with zero local position, identity rotation, unit scale.
    void AttachTo(Engine::Transform& parent);
    // Hangs an effect at FXTargetTrm and plays it; it ends with the booster.
    void AttachVFX(BoosterEffect& effect);
    void AttachSFX(IDurationBoundSound& sound, float duration);
    // Shrinks every effect away (delayed) and forgets them.
    void EndEffects();
    // Returns every effect to its pool at once and forgets them.
    void DropEffects();

protected:
    void Awake() override;
    void OnDestroy() override;
    void SetCountdown(float seconds);

    bool _adsBased = false;

private:
    std::uint64_t _refreshedOnFrame = ~std::uint64_t{0};
};

} // namespace Boosters
