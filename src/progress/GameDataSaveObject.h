#pragma once
// The player's whole saved progress, one record. Its JSON form lists the keys
// in declaration order; readers of older or damaged texts keep the default of
// any key that is missing or of the wrong type.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Progress {

// Plants of one kind: the kind's id and how many.
struct PlantMetaData {
    std::string id;
    int count = 0;
    bool IsValid() const { return !id.empty(); }
};

// Best harvested percentage of one level.
struct LevelToBest {
    std::string Id;
    float Best = 0.0f;
};

// Consent record; stored, not used.
struct GDPRData {
    bool GDPRShown = false;
    bool PrivacyUserConsent = false;
};

struct GameDataSaveObject {
    bool isSfxOn = true;
    bool isMusicOn = true;
    bool isVibroOn = true;
    std::string playerName = "玩家";
    // Older format: best percentage by level number (index 0 = level 1).
    std::vector<float> bestPercentLevels;
    std::vector<PlantMetaData> HarvestedPlantsData;
    std::vector<PlantMetaData> NonTransferredPlants;
    // Older format: number of the last unlocked level; -1 once migrated.
    int lastOpenLevel = 1;
    std::string LastOpenLevelId;
    bool StartBigger = false;
    std::vector<Progress::LevelToBest> LevelToBest;
    Progress::GDPRData GDPRData;
    int TotalSessionsPlayed = 0;
    bool RateUsDeniedCompletely = false;
    bool RateUsFirstCancelDone = false;
    bool RateUsSecondCancelPerformed = false;
    std::int64_t LastCancelTime = 0; // Unix seconds
    int RateUsLevelUnlocks = 0;
    int RateUsSessionsPlayed = 0;
    std::string CurrentSkinGroup;
    std::vector<std::string> UnlockedSkinGroups;
    std::string ABGroup;
    std::string ABTestName;
    std::string CombinedAB;
    // Players, crops and pick-ups in colours that stay apart for colour-blind eyes.
    bool colourBlindSafe = false;
    // Comfort: UI animations as fades and cuts, and every text's size in percent.
    bool reducedMotion = false;
    int textScale = 100;

    // The text sizes a player can choose, in percent.
    static bool IsTextScale(int percent) { return percent == 100 || percent == 125 || percent == 150; }

    // The JSON form, keys in declaration order.
    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText() const;
    // A record from a parsed JSON object: keys it does not have are ignored; keys
    // missing, null, or of the wrong type keep their defaults, and the wrong ones
    // are listed in wrongKeys.
    static GameDataSaveObject FromJson(const nlohmann::json& object, std::vector<std::string>& wrongKeys);
};

} // namespace Progress
