/*
 * Turns a pick-up into an immediate harvest: a plant kind is drawn from the current level and
 * gathered in bulk, and only then is the booster attached. Without a level or plants the gift is
 * skipped, but the booster, the patch and the sound still follow.
 */
#include "boosters/kinds/BonusPlantsBoosterData.h"

#include "boosters/BoosterEffect.h"
#include "boosters/BoosterReactions.h"
#include "core/IngameManager.h"
#include "engine/app/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "progress/LevelData.h"
#include "world/EntityContainer.h"

namespace Boosters {

const Progress::PlantData* BonusPlantsBoosterData::DrawPlant(const Progress::LevelData* level) {
    if (level == nullptr || level->LevelPlants().empty()) return nullptr;
    const auto& plants = level->LevelPlants();
    // The index relies on Range leaving out its upper bound: with 3 entries it must be 0 to 2. A
    // kind listed twice is twice as likely.
    const int i = Engine::Random::Range(0, static_cast<int>(plants.size()));
    return plants[static_cast<std::size_t>(i)].PlantData;
}

void BonusPlantsBoosterData::ActivateBoosterFor(EntitiesExt::EntityContainer& harvester, bool applyAdsBonus) {
    Harvesters::HarvesterMachine* m = MachineOf(harvester);
    if (m == nullptr) return;
    const Core::IngameManager* ingame = Core::IngameManager::Instance();
    if (const Progress::PlantData* kind = DrawPlant(ingame ? ingame->CurrentLevel() : nullptr)) {
        m->TrimTrailToExact();
        // With the default figures and 100 per truck this gathers 300, or 400 with the advert
        // bonus.
        m->GatherHarvestable(kind, GiftAmount(m->InitialAmountPerTruck(), applyAdsBonus));
    }
    AttachBoosterNoVFX(harvester, _boosterPrefab, applyAdsBonus);
    // The patch stays on the field where the gift was made.
    if (BoosterEffect* patch = TakeEffect(harvester.GetScene(), _vfxPrefab)) {
        // Without a parent the patch does not move along with the harvester.
        patch->AttachTo(nullptr);
        patch->GetTransform().SetPosition(harvester.Object().GetTransform().Position() + _vfxPositionOffset);
        patch->Play();
    }
    if (const BoosterReactions* reactions = ReactionsOf(harvester)) PlayActivationSFX(*reactions);
}

} // namespace Boosters
