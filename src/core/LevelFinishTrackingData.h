#pragma once
// The analytics record of a match end. The game flow sends it through
// Hub.TrackLevelFinish; analytics reads it. All values are texts.
#include <string>

namespace Analytics {

struct LevelFinishTrackingData {
    std::string LevelName;
    std::string CurrentLevel;
    std::string MaxUnlockedLevel;
    std::string TotalSessionCount;
    std::string Result;
    std::string DeathReason;
    std::string Time;
    std::string Place;
    std::string Revives;
    std::string Kills;
    std::string Progress;
};

} // namespace Analytics
