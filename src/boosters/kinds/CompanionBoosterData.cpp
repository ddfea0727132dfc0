/*
 * Builds a companion in stages: the booster is taken, dressed with a drone model, started on the
 * harvester, given its effect, and only then added to the reactions and initialised. Both the
 * machine and the reactions must be there, or nothing is taken.
 */
#include "boosters/kinds/CompanionBoosterData.h"

#include "boosters/BoosterEffect.h"
#include "boosters/BoosterReactions.h"
#include "boosters/kinds/HarvesterCompanionBooster.h"
#include "harvesters/HarvesterMachine.h"
#include "world/EntityContainer.h"

namespace Boosters {

void CompanionBoosterData::ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) {
    Harvesters::HarvesterMachine* machine = MachineOf(harvester);
    BoosterReactions* reactions = ReactionsOf(harvester);
    if (machine == nullptr || reactions == nullptr) return;
    // An unset hook and an empty answer both lead to the default template.
    std::string drone = DroneTemplateFor ? DroneTemplateFor(*machine) : std::string();
    if (drone.empty()) drone = _defaultDronePrefab;
    // The cast to a reference throws std::bad_cast if the template holds another booster type.
    auto& companion =
        dynamic_cast<HarvesterCompanionBooster&>(TakeBooster(harvester, _companionPrefab, false));
    if (BoosterEffect* model = TakeEffect(harvester.GetScene(), drone))
        companion.AttachModel(*model, _modelOffset);
    companion.StartCompanion(*machine, _rotationSpeed, _gatheringRadius);
    if (_hasVFX)
        if (BoosterEffect* effect = TakeEffect(harvester.GetScene(), _vfxPrefab))
            companion.AttachVFX(*effect);
    reactions->AddBooster(companion);
    PlayActivationSFX(*reactions);
    GenerateDurationSFXFor(*reactions, companion, applyAdsBonus);
    companion.Init(applyAdsBonus);
}

} // namespace Boosters
