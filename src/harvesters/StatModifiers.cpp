/*
 * Tracks the active boosters and, in a second set, their kinds, and lets the kinds change the
 * harvester's stats. A recomputation is SoftResetStats followed by RecomputeValues; in the other
 * order the reset would undo what was just applied.
 */
#include "harvesters/StatModifiers.h"

#include "engine/scene/SceneObject.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/IStatBooster.h"
#include "world/EntityContainer.h"

namespace Harvesters {

void StatModifiers::Awake() {
    if (!_harvester) _harvester = Object().GetComponent<HarvesterMachine>();
    if (!_entityContainer) _entityContainer = Object().GetComponent<EntitiesExt::EntityContainer>();
}

bool StatModifiers::IsBoosterActive(const IStatBoosterKind& kind) const {
    return _activeUniqueBoosters.Contains(&kind);
}

void StatModifiers::ApplyBooster(IStatBooster& booster) {
    _activeStatBoosters.Insert(&booster);
    _activeUniqueBoosters.Insert(&booster.StatKind());
    // The change is applied for each booster, even when its kind was already active.
    booster.StatKind().ApplyStatChange(*_entityContainer, booster);
}

void StatModifiers::RemoveBooster(IStatBooster& booster) {
    if (!_activeStatBoosters.Erase(&booster)) return;
    IStatBoosterKind& kind = booster.StatKind();
    // If two boosters share a kind, removing the first finds the second here and keeps the kind;
    // removing the second drops it.
    for (IStatBooster* other : _activeStatBoosters)
        if (&other->StatKind() == &kind) return;
    _activeUniqueBoosters.Erase(&kind);
}

void StatModifiers::ClearAllBoosters() {
    // The resets walk the kind set, so they must come before it is cleared.
    for (IStatBoosterKind* kind : _activeUniqueBoosters)
        kind->ResetToInitialStateStats(*_entityContainer, *_harvester);
    _activeStatBoosters.Clear();
    _activeUniqueBoosters.Clear();
}

void StatModifiers::SoftResetStats() {
    for (IStatBoosterKind* kind : _activeUniqueBoosters)
        kind->ResetBeforeRecomputeValues(*_entityContainer, *_harvester);
}

void StatModifiers::RecomputeValues() {
    for (IStatBooster* booster : _activeStatBoosters)
        if (!booster->StatKind().IsPermanent())
            booster->StatKind().ApplyStatChange(*_entityContainer, *booster);
}

} // namespace Harvesters
