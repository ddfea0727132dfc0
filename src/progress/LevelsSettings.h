#pragma once
// All levels in play order: level number n (1-based) is entry n - 1.
#include "progress/LevelData.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace Progress {

class LevelsSettings {
public:
    std::vector<LevelData> _levels;

    // Builds the lookups once; a later entry with the same id wins in the id maps.
    void Init();
    // Forgets the lookups, e.g. after _levels was edited.
    void Invalidate() { _initialized = false; }

    const LevelData* GetLevelData(const std::string& levelId);
    // The level at this number, or nullptr outside 1 ... count.
    const LevelData* GetLevelDataAt(int levelNumber);
    // 1 for an empty id, 0 for an id that is not a level, else its number.
    int GetLevelNumber(const std::string& levelId);
    int LevelsCount() const { return static_cast<int>(_levels.size()); }
    const std::vector<LevelData>& Levels() const { return _levels; }
    // That level's unlock plants; empty outside 1 ... count.
    const std::vector<UnlockPlantInfo>& GetLevelUnlockPlants(int levelNumber);

    // A plant of the level from a draw r in [0, ChancesSum]: the first plant whose
    // running sum of weights reaches r; when none does, the plant at
    // fallbackIndex (a uniform draw in 0 ... plant count - 1). nullptr when the
    // level is unknown or has no plants.
    const PlantData* GetLevelRandomPlant(const std::string& levelId, float r, int fallbackIndex);
    // Same, drawing from rng (float Range(float, float) inclusive and int
    // Range(int minInclusive, int maxExclusive)).
    template <class Rng> const PlantData* GetLevelRandomPlant(const std::string& levelId, Rng& rng) {
        const LevelData* level = GetLevelData(levelId);
        if (!level || level->_levelPlants.empty()) return nullptr;
        float r = rng.Range(0.0f, level->_chancesSum);
        float sum = 0.0f;
        for (const LevelPlantInfo& p : level->_levelPlants) {
            sum += static_cast<float>(p.chance);
            if (r <= sum) return p.PlantData;
        }
        // Draw the fallback only when it is needed, so the generator's sequence
        // matches the weights-only path.
        return level
            ->_levelPlants[static_cast<std::size_t>(
                rng.Range(0, static_cast<int>(level->_levelPlants.size())))]
            .PlantData;
    }

private:
    bool _initialized = false;
    std::unordered_map<int, const LevelData*> _numberLevelLookup;
    std::unordered_map<std::string, const LevelData*> _levelLookup;
    std::unordered_map<std::string, int> _levelNumberLookup;
};

} // namespace Progress
