#pragma once
// One level (field): its world template, rivals, plant mix, unlock condition
// and booster groups.
#include <string>
#include <vector>

namespace Progress {

class PlantData;

// A plant kind of a field with its weight.
struct LevelPlantInfo {
    const Progress::PlantData* PlantData = nullptr;
    int chance = 0;
};

// Plants of one kind to have collected before a level unlocks.
struct UnlockPlantInfo {
    const Progress::PlantData* PlantData = nullptr;
    int count = 0;
};

// A booster group a level may draw, with its weight. The group is named by id;
// the booster catalogue resolves it.
struct BoosterGroupSettings {
    float ChanceWeight = 0.0f;
    std::string BoosterGroup;
};

class LevelData {
public:
    // Fields in declaration order.
    std::string _levelId;
    std::string _levelWorldPrefab;
    int _botsCount = 0;
    std::vector<LevelPlantInfo> _levelPlants;
    float _chancesSum = 0.0f;
    std::vector<UnlockPlantInfo> _unlockPlants;
    std::string _skinGroupToUnlock;
    int _maxBoosterGroupsToSelect = 0;
    std::vector<BoosterGroupSettings> _boosterSettings;
    bool _hasSkinGroupToUnlock = false;

    const std::string& LevelId() const { return _levelId; }
    const std::string& LevelWorldPrefab() const { return _levelWorldPrefab; }
    int BotsCount() const { return _botsCount; }
    const std::vector<LevelPlantInfo>& LevelPlants() const { return _levelPlants; }
    float ChancesSum() const { return _chancesSum; }
    const std::vector<UnlockPlantInfo>& UnlockPlants() const { return _unlockPlants; }
    const std::string& SkinGroupToUnlock() const { return _skinGroupToUnlock; }
    bool HasSkinGroupToUnlock() const { return _hasSkinGroupToUnlock; }
    int MaxBoosterGroups() const { return _maxBoosterGroupsToSelect; }
    const std::vector<BoosterGroupSettings>& BoosterSettings() const { return _boosterSettings; }
    // The world template's name, "_", the level id (analytics names levels so).
    std::string CombinedName() const { return _levelWorldPrefab + "_" + _levelId; }
};

} // namespace Progress
