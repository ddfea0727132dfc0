/*
 * Gives a harvester its saw: the booster made from the prefab is hung on the harvester, registered
 * with its reactions and initialised before it swaps the reel for the blade. A harvester without a
 * machine or reactions is left alone.
 */
#include "boosters/kinds/SawBoosterData.h"

#include "boosters/BoosterReactions.h"
#include "boosters/kinds/SawBooster.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "world/EntityContainer.h"

namespace Boosters {

void SawBoosterData::ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) {
    Harvesters::HarvesterMachine* machine = MachineOf(harvester);
    BoosterReactions* reactions = ReactionsOf(harvester);
    if (machine == nullptr || reactions == nullptr) return;
    // The reference cast throws std::bad_cast if the prefab yields another kind of booster.
    auto& saw = dynamic_cast<SawBooster&>(TakeBooster(harvester, _boosterPrefab, false));
    saw.AttachTo(harvester.Object().GetTransform());
    saw.GetTransform().SetLocalPosition(_positionOffset);
    reactions->AddBooster(saw);
    saw.Init(applyAdsBonus);
    saw.SetupHarvester(*machine, _extraVisualsPrefab);
    PlayActivationSFX(*reactions);
    GenerateDurationSFXFor(*reactions, saw, applyAdsBonus);
}

} // namespace Boosters
