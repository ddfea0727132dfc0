#pragma once
// The boosters attached to one harvester (the user's or a rival's), at most one
// per kind: adds them (applying their stat change), removes them when their
// countdown runs out or they are displaced (undoing the change, then applying
// the remaining timed ones again), pauses them while the harvester waits for a
// revive or all machines stop, and drops them all when the harvester dies for
// good or the match ends. Attached to its harvester's entity as a managed
// component, so systems reach it from the entity. It also keeps the harvester's
// activations of this match, in order, for the match result.
#include "boosters/BoosterId.h"
#include "core/IUpdatable.h"
#include "engine/ecs/ComponentTraits.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Behaviour.h"
#include "world/IEntitySupplier.h"

#include <utility>
#include <vector>

namespace Engine {
class SceneObject;
}
namespace EntitiesExt {
class EntityContainer;
}
namespace Harvesters {
class HarvesterMachine;
class StatModifiers;
} // namespace Harvesters

namespace Boosters {

class BoosterBaseData;
class BoosterLogicBase;

class BoosterReactions : public Engine::Behaviour,
                         public Core::IUpdatable,
                         public EntitiesExt::IEntitySupplier {
public:
    ECS_MANAGED("Boosters.BoosterReactions");

    // One activation: the booster and the game time (seconds) it was activated at.
    struct Activation {
        BoosterId Id;
        double GameTime = 0.0;
    };

    // Gives a harvester object its BoosterReactions (once), attached to its entity; returns it.
    static BoosterReactions& Equip(Engine::SceneObject& harvester);

    // ---- designer fields
    Harvesters::HarvesterMachine* _harvester = nullptr;
    Harvesters::StatModifiers* _statMods = nullptr;
    EntitiesExt::EntityContainer* _entityContainer = nullptr;

    // ---- properties
    Harvesters::HarvesterMachine& Harvester() const { return *_harvester; }
    EntitiesExt::EntityContainer& Entity() const { return *_entityContainer; }
    bool IsDead() const;
    bool IsPlayer() const;
    // The attached boosters in the order they were attached, one per kind.
    const std::vector<std::pair<const BoosterBaseData*, BoosterLogicBase*>>& AttachedBoosters() const {
        return _attachedBoosters;
    }
    // The attached booster of kind, or nullptr.
    BoosterLogicBase* AttachedBooster(const BoosterBaseData& kind) const;
    bool HasBoosterAttached(const BoosterBaseData& kind) const { return AttachedBooster(kind) != nullptr; }
    bool IsPaused() const { return _paused; }
    const std::vector<Activation>& Activations() const { return _activations; }

    // ---- operations
    // Attaches booster under its kind (none of that kind may be attached) and applies its stat change.
    void AddBooster(BoosterLogicBase& booster);
    // Ends booster: the kind's own clean-up, the behaviour's removal, then the stats recomputed.
    void RemoveBooster(BoosterLogicBase& booster);
    void RemoveAllBoostersOf(const BoosterBaseData& kind);
    // Ends every booster at once and restores the initial stats.
    void RemoveAllBoosters();
    void RefreshBooster(const BoosterBaseData& kind, bool applyAdsBonus);
    void PauseAllBoosters();
    void UnPauseAllBoosters();
    // Pauses all when the harvester can be revived, otherwise removes all.
    void PauseOrRemoveBoosters(bool canBeRevived);
    // Removes every attached booster whose countdown ran out.
    void CleanupExpiredBoosters();
    // Books an activation for the match result.
    void RecordActivation(const BoosterId& id, double gameTime);
    void ClearActivations() { _activations.clear(); }

    void OnSystemUpdate(float deltaTime) override;
    void SetupEntity(ECS::Entity entity, ECS::EntityCommandBuffer& ecb) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void WarmInvulnerableLayout();

    Rx::CompositeDisposable _ltt;
    std::vector<BoosterLogicBase*> _buffer;
    std::vector<std::pair<const BoosterBaseData*, BoosterLogicBase*>> _attachedBoosters;
    std::vector<Activation> _activations;
    bool _paused = false;
    bool _layoutWarmed = false;
};

} // namespace Boosters
