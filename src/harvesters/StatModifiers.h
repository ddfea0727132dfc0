#pragma once
// The active stat-changing boosters of one harvester and their kinds, in the
// order they were applied (so recomputations run in a fixed order).
#include "engine/app/IdentitySet.h"
#include "engine/scene/Behaviour.h"

namespace EntitiesExt {
class EntityContainer;
}

namespace Harvesters {

class HarvesterMachine;
class IStatBooster;
class IStatBoosterKind;

class StatModifiers : public Engine::Behaviour {
public:
    HarvesterMachine* _harvester = nullptr;
    EntitiesExt::EntityContainer* _entityContainer = nullptr;

    // A booster of this kind is active.
    bool IsBoosterActive(const IStatBoosterKind& kind) const;
    // Adds the booster and its kind, then applies the kind's change.
    void ApplyBooster(IStatBooster& booster);
    // Removes the booster (its kind too when no other booster has it); the
    // caller then runs SoftResetStats and RecomputeValues.
    void RemoveBooster(IStatBooster& booster);
    // Every kind restores the initial stats; both sets are emptied.
    void ClearAllBoosters();
    // Every kind undoes its change before a recomputation.
    void SoftResetStats();
    // Every booster of a kind that is not permanent applies its change again.
    void RecomputeValues();

    // Sizes both sets for count active boosters, so applying that many allocates nothing.
    void Reserve(std::size_t count) {
        _activeStatBoosters.Reserve(count);
        _activeUniqueBoosters.Reserve(count);
    }

    std::size_t ActiveCount() const { return _activeStatBoosters.Size(); }
    std::size_t ActiveKindCount() const { return _activeUniqueBoosters.Size(); }

protected:
    void Awake() override;

private:
    Engine::IdentitySet<IStatBooster> _activeStatBoosters;
    Engine::IdentitySet<IStatBoosterKind> _activeUniqueBoosters;
};

} // namespace Harvesters
