#pragma once
// The analytics record of a match start. The game flow sends it through
// Hub.TrackLevelStart; analytics reads it. All values are texts.
#include <string>

namespace Analytics {

struct LevelStartTrackingData {
    std::string LevelName;
    std::string CurrentLevel;
    std::string SessionCount;
    std::string MaxUnlockedLevel;
};

} // namespace Analytics
