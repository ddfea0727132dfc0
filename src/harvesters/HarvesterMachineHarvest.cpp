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
#include "util/VectorExt.h"

#include <algorithm>

namespace Harvesters {

// Books gathered crops per kind, turns full loads into trucks and resource units, and derives the
// level from the harvested share of the field. Each kind keeps two running remainders, one for
// trucks and one for units, because their load sizes can differ. The level then sets the goals and
// the reel, unless a booster overrides the reel. A returned tally reference holds only until a new
// kind is added or the list is cleared.
GatheredCropsData& HarvesterMachine::GatheredFor(const Progress::PlantData* kind) {
    for (auto& [k, g] : _gatheredCrops)
        if (k == kind) return g;
    return _gatheredCrops.emplace_back(kind, GatheredCropsData{}).second;
}

const GatheredCropsData* HarvesterMachine::GatheredCrops(const Progress::PlantData* kind) const {
    for (const auto& [k, g] : _gatheredCrops)
        if (k == kind) return &g;
    return nullptr;
}

void HarvesterMachine::GatherHarvestable(const Progress::PlantData* data, std::int64_t cropValue) {
    if (!data) return;
    _totalHarvested += cropValue;
    // Held across SpawnTrail, so nothing called from there may add a new kind to the list.
    GatheredCropsData& g = GatheredFor(data);
    g.ModifiedValue += cropValue;
    g.Value += cropValue;
    if (_initialAmountPerTruck <= 0) {
        // Loads need a positive size; with none the harvest is booked but never loaded.
        Engine::Log::Error("HarvesterMachine {}: AmountPerTruck is {}, it must be positive", Object().Name(),
                           _initialAmountPerTruck);
        return;
    }
    const std::int64_t cap = AmountPerTruck();
    // With a base of 750 and a multiplier of 2, a value of 1600 makes one truck and keeps 100. The
    // cap test stops a zero multiplier from looping forever.
    while (cap > 0 && g.ModifiedValue >= cap) {
        g.ModifiedValue -= cap;
        SpawnTrail(data);
    }
    // Units are counted at the base load size, so a doubled truck is worth two.
    int units = 0;
    // The same 1600 counts as two units of 750, again keeping 100.
    while (g.Value >= _initialAmountPerTruck) {
        g.Value -= _initialAmountPerTruck;
        ++units;
    }
    if (units > 0) Core::Hub::ResourceModified.OnNext(Core::ResourceModData{this, data, units});
}

void HarvesterMachine::GatherPlant(const glm::vec2& pos2D, const Progress::PlantData* data) {
    if (!data || !m_HarvestParticles) return;
    m_HarvestParticles->PlayPlantParticles({pos2D.x, Position().y, pos2D.y}, *data);
    // Rivals make no gathering sound.
    if (IsPlayer() && m_HarvestParticles->IsGatheringSoundFree())
        m_HarvestParticles->PlayGatheringSound(*data);
}

void HarvesterMachine::GatherSheaf(const glm::vec2& pos2D, const Progress::PlantData* data) {
    const glm::vec3 position{pos2D.x, Position().y, pos2D.y};
    if (data && m_HarvestParticles) m_HarvestParticles->PlaySheafParticles(position, *data);
    Core::Hub::SheafCollected.Fire(Core::SheafCollectedData{this, position});
}

double HarvesterMachine::HarvestedAmount() const {
    const std::int64_t fieldTotal = Core::ResourcesSystem::TotalPlantCost();
    if (fieldTotal == 0) return 0.0;
    // Levels compare against this rounded share, so 1996 of 10000, or 19.96 percent, already meets
    // a threshold of 20.
    return Util::VectorExt::RoundHalfEven(
        100.0 * static_cast<double>(_totalHarvested) / static_cast<double>(fieldTotal), 1);
}

void HarvesterMachine::CheckLevelUp() {
    const double amount = HarvestedAmount();
    if (amount <= 0.0) return;
    int level = 0;
    // Counts the thresholds met, whatever their order: with 0, 20, 40 and 60, a share of 45 gives
    // level 3.
    for (const float threshold : _levelThresholds)
        if (amount >= threshold) ++level;
    SetHarvesterLevel(level, false);
}

void HarvesterMachine::SetHarvesterLevel(int newLevel, bool force) {
    // Applies to forced changes too, so a harvester must be alive before its starting level is
    // set.
    if (IsDead()) return;
    newLevel = std::min(newLevel, MaxLevel);
    // Gathering never lowers the level.
    if (!force && _harvLevel >= newLevel) return;
    _harvLevel = newLevel;
    if (!_levelThresholds.empty()) {
        const int last = static_cast<int>(_levelThresholds.size()) - 1;
        // Level 1 aims from threshold 0 to threshold 1. At level 4 with four thresholds the clamp
        // makes both goals the last one.
        _nextGoal = _levelThresholds[static_cast<std::size_t>(std::clamp(_harvLevel, 0, last))];
        _prevGoal = _levelThresholds[static_cast<std::size_t>(std::clamp(_harvLevel - 1, 0, last))];
    }
    // A booster's reel stays as it is; the level still rises underneath and shows once the
    // override is gone and the reel is updated.
    if (_overrideReelLevel == -1) SetReel(_harvLevel, force);
    // Forced changes, such as the start of a life, are not announced as a level-up.
    if (!force) Core::Hub::PlayerLevelUp.Fire(this);
}

void HarvesterMachine::SetReel(int level, bool force) {
    if (!_harvesterReel) return;
    // Levels count from 1 but the reel from 0, so level 3 selects 2.
    _harvesterReel->SetLevel((_overrideReelLevel != -1 ? _overrideReelLevel : level) - 1, force);
}

void HarvesterMachine::UpdateReelLevel(bool force) {
    SetReel(_harvLevel, force);
}

void HarvesterMachine::CheckStartBigger() {
    int level;
    Progress::GameData* saved = Progress::GameData::Instance();
    if (IsPlayer() && saved && Progress::GameData::StartBigger()) {
        m_StartBigger = true;
        // The reward is spent here, so it raises only one start; m_StartBigger remembers it for a
        // revive.
        Progress::GameData::SetStartBigger(false);
        level = MaxLevel;
    } else if (!IsPlayer() || !m_WasRevived) {
        level = 1;
    } else {
        // Back from a revive: the level of the life goes on.
        level = m_StartBigger ? MaxLevel : _harvLevel;
    }
    SetHarvesterLevel(level, true);
}

void HarvesterMachine::ClearGatheredCrops() {
    _gatheredCrops.clear();
    // Cleared together with the tallies, so the harvested share starts again from zero.
    _totalHarvested = 0;
}

} // namespace Harvesters
