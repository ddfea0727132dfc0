#pragma once
// What the per-harvester stat registry needs of boosters: a booster kind
// (a definition) that changes and restores a harvester's stats, and an active
// booster of that kind. The booster folder implements both.
namespace EntitiesExt {
class EntityContainer;
}

namespace Harvesters {

class HarvesterMachine;
class IStatBooster;

class IStatBoosterKind {
public:
    virtual ~IStatBoosterKind() = default;
    // Applies the kind's change to the harvester's stats.
    virtual void ApplyStatChange(EntitiesExt::EntityContainer& harvester, IStatBooster& booster) = 0;
    // Restores the harvester's stats when all boosters are cleared.
    virtual void ResetToInitialStateStats(EntitiesExt::EntityContainer& harvester,
                                          HarvesterMachine& machine) = 0;
    // Undoes the kind's change before the remaining boosters are applied again.
    virtual void ResetBeforeRecomputeValues(EntitiesExt::EntityContainer& harvester,
                                            HarvesterMachine& machine) = 0;
    // A kind without a duration: applied once, never re-applied by a recomputation.
    virtual bool IsPermanent() const = 0;
};

class IStatBooster {
public:
    virtual ~IStatBooster() = default;
    virtual IStatBoosterKind& StatKind() const = 0;
};

} // namespace Harvesters
