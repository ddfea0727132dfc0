// Gathering harvest into trucks and resource units, and the level it earns.
#include "core/ResourcesSystem.h"
#include "core/signals/Hub.h"
#include "engine/app/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "harvesters/HarvesterMachine.h"
#include "harvesters/HarvesterReel.h"
#include "harvesters/IHarvestFeedback.h"
#include "progress/GameData.h"

#include <algorithm>

namespace Harvesters {

// The ledger turns the crop value into truckloads and units. Each truckload becomes one spawned
// truck, and the units go out as a single positive ResourceModified, the counterpart of the
// negative ones CutTrailFromIndex sends.
void HarvesterMachine::GatherHarvestable(const Progress::PlantData* data, std::int64_t cropValue) {
    if (!data) return;
    const HarvestLedger::Booked booked = _ledger.Gather(data, cropValue);
    if (!booked.Loaded) {
        // Loads need a positive size; with none the harvest is booked but never loaded.
        Engine::Log::Error("HarvesterMachine {}: AmountPerTruck is {}, it must be positive", Object().Name(),
                           _ledger.InitialAmountPerTruck());
        return;
    }
    for (int k = 0; k < booked.Trucks; ++k)
        SpawnTrail(data);
    if (booked.Units > 0) Core::Hub::ResourceModified.OnNext(Core::ResourceModData{this, data, booked.Units});
}

// The field position is flat: its y is the world z, and the height is the harvester's own. With
// pos2D (3, 8) and the harvester at height 1, the particles play at (3, 1, 8).
void HarvesterMachine::GatherPlant(const glm::vec2& pos2D, const Progress::PlantData* data) {
    IHarvestFeedback* feedback = _settings.HarvestParticles;
    if (!data || !feedback) return;
    feedback->PlayPlantParticles({pos2D.x, Position().y, pos2D.y}, *data);
    // Rivals make no gathering sound.
    if (IsPlayer() && feedback->IsGatheringSoundFree()) feedback->PlayGatheringSound(*data);
}

// Particles need both a crop and a feedback, but SheafCollected fires either way.
void HarvesterMachine::GatherSheaf(const glm::vec2& pos2D, const Progress::PlantData* data) {
    const glm::vec3 position{pos2D.x, Position().y, pos2D.y};
    if (data && _settings.HarvestParticles) _settings.HarvestParticles->PlaySheafParticles(position, *data);
    Core::Hub::SheafCollected.Fire(Core::SheafCollectedData{this, position});
}

double HarvesterMachine::HarvestedAmount() const {
    return _ledger.Share(Core::ResourcesSystem::TotalPlantCost());
}

void HarvesterMachine::CheckLevelUp() {
    const double amount = HarvestedAmount();
    // With nothing harvested the ledger is not asked for a level, and the current one stays.
    if (amount <= 0.0) return;
    SetHarvesterLevel(_ledger.LevelFor(amount), false);
}

// An unforced call can only raise the level; it animates the reel and fires PlayerLevelUp, for
// rivals as well. A forced one may repeat or lower the level, snaps the reel and stays silent. A
// dead harvester keeps its level in both cases.
void HarvesterMachine::SetHarvesterLevel(int newLevel, bool force) {
    if (IsDead()) return;
    // Clamped before the comparison, so at MaxLevel a still higher request counts as no rise and
    // ends below.
    newLevel = std::min(newLevel, MaxLevel);
    // Gathering never lowers the level.
    if (!force && _harvLevel >= newLevel) return;
    _harvLevel = newLevel;
    _ledger.GoalsFor(_harvLevel, _nextGoal, _prevGoal);
    if (_overrideReelLevel == -1) SetReel(_harvLevel, force);
    if (!force) Core::Hub::PlayerLevelUp.Fire(this);
}

// Levels count from 1, reel layouts from 0: level 3 asks for index 2, while an override of 5 asks
// for index 4 whatever level is passed. An override of -1 means none.
void HarvesterMachine::SetReel(int level, bool force) {
    _settings.Reel->SetLevel((_overrideReelLevel != -1 ? _overrideReelLevel : level) - 1, force);
}

void HarvesterMachine::UpdateReelLevel(bool force) {
    SetReel(_harvLevel, force);
}

void HarvesterMachine::CheckStartBigger() {
    int level;
    Progress::GameData* saved = Progress::GameData::Instance();
    if (IsPlayer() && saved && Progress::GameData::StartBigger()) {
        m_StartBigger = true;
        // The saved flag is used up by this start; m_StartBigger keeps the fact for a later
        // revive.
        Progress::GameData::SetStartBigger(false);
        level = MaxLevel;
    } else if (!IsPlayer() || !m_WasRevived) {
        level = 1;
    } else {
        // Back from a revive: the level of the life goes on.
        level = m_StartBigger ? MaxLevel : _harvLevel;
    }
    // Forced, because a new start may have to bring the level down to 1 and must not announce a
    // level-up.
    SetHarvesterLevel(level, true);
}

void HarvesterMachine::ClearGatheredCrops() {
    _ledger.Clear();
}

} // namespace Harvesters
