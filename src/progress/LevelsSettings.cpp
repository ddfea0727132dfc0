/*
 * Answers level queries by id or number from three maps built together on the first lookup. The
 * maps point into _levels, so once that vector changes, Invalidate must run before the next query
 * or the pointers may dangle.
 */
#include "progress/LevelsSettings.h"

namespace Progress {

void LevelsSettings::Init() {
    if (_initialized) return;
    _numberLevelLookup.clear();
    _levelLookup.clear();
    _levelNumberLookup.clear();
    for (std::size_t i = 0; i < _levels.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        _numberLevelLookup[number] = &_levels[i];
        _levelLookup[_levels[i]._levelId] = &_levels[i];
        _levelNumberLookup[_levels[i]._levelId] = number;
    }
    _initialized = true;
}

const LevelData* LevelsSettings::GetLevelData(const std::string& levelId) {
    Init();
    auto it = _levelLookup.find(levelId);
    return it == _levelLookup.end() ? nullptr : it->second;
}

const LevelData* LevelsSettings::GetLevelDataAt(int levelNumber) {
    Init();
    auto it = _numberLevelLookup.find(levelNumber);
    return it == _numberLevelLookup.end() ? nullptr : it->second;
}

int LevelsSettings::GetLevelNumber(const std::string& levelId) {
    if (levelId.empty()) return 1;
    Init();
    auto it = _levelNumberLookup.find(levelId);
    return it == _levelNumberLookup.end() ? 0 : it->second;
}

const std::vector<UnlockPlantInfo>& LevelsSettings::GetLevelUnlockPlants(int levelNumber) {
    // Static, so the returned reference stays valid when there is no such level.
    static const std::vector<UnlockPlantInfo> none;
    const LevelData* level = GetLevelDataAt(levelNumber);
    return level ? level->_unlockPlants : none;
}

// Feeds the given values to the template overload in place of a generator. With weights 2 and 3, r
// = 2 picks the first plant, 2.5 the second and 6 the one at fallbackIndex.
const PlantData* LevelsSettings::GetLevelRandomPlant(const std::string& levelId, float r, int fallbackIndex) {
    struct Scripted {
        float r;
        int index;
        float Range(float, float) { return r; }
        int Range(int, int) { return index; }
    } scripted{r, fallbackIndex};
    const LevelData* level = GetLevelData(levelId);
    // The template indexes without a range check; for an empty plant list it returns nullptr
    // before indexing.
    if (level && (fallbackIndex < 0 || fallbackIndex >= static_cast<int>(level->_levelPlants.size())))
        scripted.index = 0;
    return GetLevelRandomPlant(levelId, scripted);
}

} // namespace Progress
