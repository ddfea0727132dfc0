#pragma once
// The keys of the saved record ("gamedata"), in declaration order: what every
// save must write, whoever checks it.
#include <string>
#include <vector>

namespace TestSupport {

inline const std::vector<std::string>& SavedRecordKeys() {
    static const std::vector<std::string> keys = {
        "isSfxOn",
        "isMusicOn",
        "isVibroOn",
        "playerName",
        "bestPercentLevels",
        "HarvestedPlantsData",
        "NonTransferredPlants",
        "lastOpenLevel",
        "LastOpenLevelId",
        "StartBigger",
        "LevelToBest",
        "GDPRData",
        "TotalSessionsPlayed",
        "RateUsDeniedCompletely",
        "RateUsFirstCancelDone",
        "RateUsSecondCancelPerformed",
        "LastCancelTime",
        "RateUsLevelUnlocks",
        "RateUsSessionsPlayed",
        "CurrentSkinGroup",
        "UnlockedSkinGroups",
        "ABGroup",
        "ABTestName",
        "CombinedAB",
        "colourBlindSafe",
        "reducedMotion",
        "textScale",
    };
    return keys;
}

} // namespace TestSupport
